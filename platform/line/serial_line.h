// The caller's line: a serial port, a pty, standard input and output, a
// descriptor the host handed over, or a connection to the host's socket
// server. Abstract so it can be faked in tests; PosixSerialLine is the real one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lintel {

class SerialLine {
 public:
  virtual ~SerialLine() = default;
  // port 1-4 opens the line the drop file handed over, else LINTEL_COM<n>'s
  // (see line_source.h); 0 opens nothing. A named path that is not a
  // terminal, a handed-over handle that is not open and a server that does
  // not answer are refused (run-time errors) before a byte is sent.
  // rate 0 keeps the line's speed; flowControl 2 is hardware handshake.
  virtual void Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity, int32_t rate,
                    int16_t flowControl) = 0;
  // Restores the settings found at Open; never drops DTR.
  virtual void Close() = 0;
  // Writes every byte; false when the peer is gone (the rest is dropped).
  virtual bool Send(std::string_view bytes) = 0;
  // Pulls what the kernel holds into the receive buffer; false when empty.
  virtual bool HasInput() = 0;
  // True when bytes already taken from the kernel wait to be read; a wait
  // must not block then, since the kernel has nothing left to wake it.
  virtual bool HasBufferedInput() const = 0;
  // One received byte, or -1 when none is waiting.
  virtual int ReadByte() = 0;
  virtual void FlushInput() = 0;
  virtual bool CarrierPresent() = 0;
  // Descriptor to wait on for input, -1 when there is none.
  virtual int InputFd() const = 0;
  // False for a line that closing and opening again would not give back:
  // standard input and output, a handed-over handle, a TCP connection.
  virtual bool Reopenable() const = 0;
  // The line as the sysop knows it, for the system log; empty where the line
  // does not say.
  virtual std::string Description() const { return ""; }
};

class PosixSerialLine : public SerialLine {
 public:
  PosixSerialLine();
  ~PosixSerialLine() override;
  void Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity, int32_t rate,
            int16_t flowControl) override;
  void Close() override;
  bool Send(std::string_view bytes) override;
  bool HasInput() override;
  bool HasBufferedInput() const override;
  int ReadByte() override;
  void FlushInput() override;
  bool CarrierPresent() override;
  int InputFd() const override;
  bool Reopenable() const override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The device path for port n: LINTEL_COM<n> when set, else "stdio". A serial
// device is used only when it is named: the caller of a Linux host is on
// standard input and output.
std::string SerialDevicePath(int port);

}  // namespace lintel
