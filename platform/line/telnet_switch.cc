/*
 * Open fixes the choice between the telnet layer and the raw line, and Send and the other
 * operations follow it through Active until the next Open.
 */
#include "platform/line/telnet_switch.h"


#include <string>

#include "platform/basics/command_line.h"
#include "platform/line/line_source.h"
#include "platform/line/telnet_wanted.h"

namespace lintel {

TelnetSwitch::TelnetSwitch(SerialLine& raw) : raw_(raw), layer_(raw) {}

void TelnetSwitch::Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity,
                        int32_t rate, int16_t flowControl) {
  // Cleared first, so a port outside 1 to 4 uses the raw line whatever the last Open chose.
  telnet_ = false;
  escape255_ = false;
  if (port >= 1 && port <= 4) {
    LineSource source = SourceForPort(port);
    TelnetChoice choice = ChooseTelnet(DescriptorBeforeOpen(source), source.telnetCall);
    telnet_ = choice.telnet;
    // Plain lines only: the telnet layer already doubles 255, and doubling twice would send four.
    escape255_ = !telnet_ && source.kind == LineKind::Stdio && Escape255Wanted();
    description_ = LineName(source) + ", " + (telnet_ ? "telnet" : "plain") + " (" + choice.why +
                   ")" + (escape255_ ? ", 255 sent doubled" : "");
  }
  // Must follow the choice above, since Active reads telnet_.
  Active().Open(port, irq, dataBits, parity, rate, flowControl);
}

bool TelnetSwitch::Send(std::string_view bytes) {
  if (!escape255_ || bytes.find('\xff') == std::string_view::npos) return Active().Send(bytes);
  std::string doubled;
  doubled.reserve(bytes.size() + 16);
  for (char byte : bytes) {
    doubled += byte;
    // The bytes 65, 255, 66 go out as 65, 255, 255, 66.
    if (byte == '\xff') doubled += byte;
  }
  return raw_.Send(doubled);
}

SerialLine& TelnetSwitch::Active() const {
  // layer_ is mutable so that const callers can get it too.
  if (telnet_) return layer_;
  return raw_;
}

}  // namespace lintel
