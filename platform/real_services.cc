#include "platform/real_services.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/charset_line.h"
#include "platform/ncurses_console.h"
#include "platform/run_time_error.h"

namespace lintel {

namespace {

// The caller is on our standard input and output when a port is mapped there.
bool CallerOnStdio() {
  for (int port = 1; port <= 4; ++port) {
    const char* device = std::getenv(("LINTEL_COM" + std::to_string(port)).c_str());
    if (device != nullptr && std::string(device) == "stdio") return true;
  }
  return false;
}

std::unique_ptr<LocalConsole> MakeLocalConsole() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && !CallerOnStdio()) {
    try {
      return std::make_unique<NcursesConsole>();
    } catch (const RunTimeError&) {
      // A terminal of unknown type: the door still serves its caller.
    }
  }
  return std::make_unique<HeadlessConsole>();
}

}  // namespace

struct RealServices::Parts {
  PosixSerialLine serial;
  CharsetLine callerLine{serial, CharsetFromEnvironment()};
  RealClock clock;
  PosixProcessRunner processes;
  std::unique_ptr<LocalConsole> console = MakeLocalConsole();
};

RealServices::RealServices() : parts_(std::make_unique<Parts>()) {}
RealServices::~RealServices() = default;

Services RealServices::services() {
  return Services{&parts_->callerLine, parts_->console.get(), &parts_->clock, &parts_->processes};
}

}  // namespace lintel
