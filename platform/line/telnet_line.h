// The telnet protocol on a caller's socket line, layered over the raw line:
// the door reads only the caller's data bytes and sends plain bytes.
#pragma once

#include <memory>
#include <string_view>

#include "platform/line/serial_line.h"

namespace lintel {

// Wraps `inner`, which must outlive it. Commands and subnegotiations never
// reach ReadByte (TelnetFramer drops them before libtelnet, which keeps the
// negotiation); IAC IAC reads as 255 and 255 is sent as IAC IAC; CR LF and
// CR NUL read as one 13. The door offers ECHO and SUPPRESS-GO-AHEAD on its
// side and BINARY both ways, agrees to those, and refuses anything else once.
class TelnetLine : public SerialLine {
 public:
  explicit TelnetLine(SerialLine& inner);
  ~TelnetLine() override;
  // The first Open sends the offers; later ones (a port reset) reuse the
  // options already agreed, since the connection itself stays.
  void Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity, int32_t rate,
            int16_t flowControl) override;
  void Close() override;
  bool Send(std::string_view bytes) override;
  bool HasInput() override;
  // Raw bytes in the inner line count: they may hold data once parsed.
  bool HasBufferedInput() const override;
  int ReadByte() override;
  // Commands waiting on the line are still answered; only data is dropped.
  void FlushInput() override;
  bool CarrierPresent() override;
  int InputFd() const override;
  bool Reopenable() const override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace lintel
