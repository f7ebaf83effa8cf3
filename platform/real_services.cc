/*
 * Owns the real services as one block and lends out plain pointers to them, which hold only as
 * long as the RealServices object lives.
 */
#include "platform/real_services.h"

#include "platform/charset_line.h"
#include "platform/placed_console.h"

namespace lintel {

// Order matters: members are destroyed from the bottom up, so console goes before the processes it
// refers to, and callerLine before serial.
struct RealServices::Parts {
  PosixSerialLine serial;
  CharsetLine callerLine{serial, CharsetFromEnvironment()};
  RealClock clock;
  PosixProcessRunner processes;
  PlacedConsole console{processes};
};

RealServices::RealServices() : parts_(std::make_unique<Parts>()) {}
RealServices::~RealServices() = default;

Services RealServices::services() {
  return Services{&parts_->callerLine, &parts_->console, &parts_->clock, &parts_->processes,
                  &parts_->console};
}

}  // namespace lintel
