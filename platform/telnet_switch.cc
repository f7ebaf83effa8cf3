#include "platform/telnet_switch.h"

#include <unistd.h>

#include "platform/line_source.h"
#include "platform/telnet_wanted.h"

namespace lintel {

namespace {

// The descriptor a line will be on, where it is known before it opens; the
// decision must come first, since the telnet layer sends its offers as it
// opens and a connection once made is not made again.
int DescriptorBeforeOpen(const LineSource& source) {
  switch (source.kind) {
    case LineKind::Stdio: return STDIN_FILENO;
    case LineKind::Inherited: return source.fd;
    case LineKind::Device:
    case LineKind::Tcp: return -1;
  }
  return -1;
}

}  // namespace

TelnetSwitch::TelnetSwitch(SerialLine& raw) : raw_(raw), layer_(raw) {}

void TelnetSwitch::Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity,
                        int32_t rate, int16_t flowControl) {
  telnet_ = false;
  if (port >= 1 && port <= 4) {
    LineSource source = SourceForPort(port);
    telnet_ = TelnetWanted(DescriptorBeforeOpen(source), source.telnetCall);
  }
  Active().Open(port, irq, dataBits, parity, rate, flowControl);
}

SerialLine& TelnetSwitch::Active() const {
  if (telnet_) return layer_;
  return raw_;
}

}  // namespace lintel
