#include "platform/machine/real_services.h"

#include "platform/basics/system_log.h"
#include "platform/line/charset_line.h"
#include "platform/line/telnet_switch.h"
#include "platform/machine/caller_line.h"
#include "platform/machine/placed_console.h"

namespace lintel {

// The caller's line is layered: the raw line, telnet where it is wanted, then
// the caller's character set, so the code-page layer works on data bytes only.
struct RealServices::Parts {
  PosixSerialLine serial;
  TelnetSwitch telnet{serial};
  CharsetLine callerLine{telnet, CharsetFromEnvironment()};
  RealClock clock;
  PosixProcessRunner processes;
  PlacedConsole console{processes};
  PosixSystemLog log;
};

RealServices::RealServices() : parts_(std::make_unique<Parts>()) {}
RealServices::~RealServices() = default;

Services RealServices::services() {
  return Services{&parts_->callerLine, &parts_->console, &parts_->clock, &parts_->processes,
                  &parts_->console, LookAtDescriptors, &parts_->log};
}

}  // namespace lintel
