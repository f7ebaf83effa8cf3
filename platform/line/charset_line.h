// The caller's line as a UTF-8 terminal needs it: a SerialLine wrapped around
// another that sends every byte from 128 up as the UTF-8 of its code page 437
// glyph and takes each UTF-8 character the caller types as one byte of code
// page 437 (or none). Switched off, every byte passes unchanged both ways.
#pragma once

#include <deque>
#include <string>

#include "platform/line/serial_line.h"

namespace lintel {

enum class CallerCharset { Cp437, Utf8, Auto };

// LINTEL_CHARSET: "utf-8", "auto", else (unset, "cp437", anything unknown)
// code page 437 exactly as the door writes it.
CallerCharset CharsetFromEnvironment();

class CharsetLine : public SerialLine {
 public:
  // Auto sends code page 437 until the terminal probe decides.
  CharsetLine(SerialLine& inner, CallerCharset charset);
  ~CharsetLine() override;
  CharsetLine(const CharsetLine&) = delete;
  CharsetLine& operator=(const CharsetLine&) = delete;

  void Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity, int32_t rate,
            int16_t flowControl) override;
  void Close() override;
  bool Send(std::string_view bytes) override;
  // True once a whole character is waiting; the start of a UTF-8 character
  // stays in the layer until the rest of it arrives.
  bool HasInput() override;
  bool HasBufferedInput() const override;
  int ReadByte() override;
  void FlushInput() override;
  bool CarrierPresent() override;
  int InputFd() const override;
  bool Reopenable() const override;
  std::string Description() const override;

  bool decided() const { return decided_; }
  bool utf8() const { return utf8_; }
  // The probe's finding for an Auto line.
  void Decide(bool utf8);

 private:
  void Take(unsigned char byte);
  void Complete();

  SerialLine& inner_;
  bool utf8_;
  bool decided_;
  std::string partial_;  // the bytes so far of a UTF-8 character
  size_t partialLength_ = 0;
  std::deque<unsigned char> ready_;
};

// For the console, about the caller's line in use (none installed: code
// page 437, nothing to decide).
// True while LINTEL_CHARSET=auto waits for the terminal probe's finding.
bool CallerCharsetUndecided();
// The probe's finding: UTF-8 from now on, or code page 437 as before.
void DecideCallerCharset(bool utf8);
// Whether the caller receives UTF-8, for the sysop's status line.
bool CallerGetsUtf8();

}  // namespace lintel
