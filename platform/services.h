// The machine services in use. main installs the real ones; tests install
// fakes. Everything else reaches the machine only through these.
#pragma once

#include "platform/clock.h"
#include "platform/local_console.h"
#include "platform/processes.h"
#include "platform/screen_model.h"
#include "platform/serial_line.h"

namespace lintel {

struct Services {
  SerialLine* serial = nullptr;
  LocalConsole* console = nullptr;
  Clock* clock = nullptr;
  ProcessRunner* processes = nullptr;
};

Services& CurrentServices();
void InstallServices(const Services& services);

// The one local screen model.
ScreenModel& LocalScreen();

}  // namespace lintel
