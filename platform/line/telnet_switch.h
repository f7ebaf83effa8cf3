// The caller's line with the telnet layer where it belongs: every operation
// goes through a TelnetLine or straight to the raw line, as decided each time
// the line opens (see telnet_wanted.h), so the layers above never know. On
// the standard streams the sysop may ask for each 255 sent to go out doubled,
// for hosts that pass the door's bytes to a telnet caller as they are.
#pragma once

#include <string>

#include "platform/line/serial_line.h"
#include "platform/line/telnet_line.h"

namespace lintel {

class TelnetSwitch : public SerialLine {
 public:
  // Wraps `raw`, which must outlive it.
  explicit TelnetSwitch(SerialLine& raw);

  void Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity, int32_t rate,
            int16_t flowControl) override;
  void Close() override { Active().Close(); }
  bool Send(std::string_view bytes) override;
  bool HasInput() override { return Active().HasInput(); }
  bool HasBufferedInput() const override { return Active().HasBufferedInput(); }
  int ReadByte() override { return Active().ReadByte(); }
  void FlushInput() override { Active().FlushInput(); }
  bool CarrierPresent() override { return Active().CarrierPresent(); }
  int InputFd() const override { return Active().InputFd(); }
  bool Reopenable() const override { return Active().Reopenable(); }

  // The line last opened: its name, telnet or plain and why.
  std::string Description() const override { return description_; }

  bool telnet() const { return telnet_; }

 private:
  SerialLine& Active() const;

  SerialLine& raw_;
  mutable TelnetLine layer_;
  bool telnet_ = false;
  bool escape255_ = false;
  std::string description_;
};

}  // namespace lintel
