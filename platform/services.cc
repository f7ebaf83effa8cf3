/*
 * Holds one process-wide set of service pointers and one screen model, and sends messages for the
 * sysop to the installed terminal or else to standard error.
 */
#include "platform/services.h"

#include <cstdio>

#include "platform/state_reset.h"

namespace lintel {

namespace {
Services installed;
ScreenModel screen;
const StateReset screenReset{ToDefaults(screen)};
}  // namespace

Services& CurrentServices() { return installed; }
// Copies the pointers, not the services, which must outlive their use; references from
// CurrentServices see the new set.
void InstallServices(const Services& services) { installed = services; }
ScreenModel& LocalScreen() { return screen; }

void PlaceSysopConsole(bool localCall) {
  if (installed.sysop == nullptr) return;
  int callerFd = localCall || installed.serial == nullptr ? -1 : installed.serial->InputFd();
  installed.sysop->PlaceFor(localCall, callerFd);
}

void TellSysop(const std::string& message) {
  if (installed.sysop != nullptr) {
    installed.sysop->Tell(message);
  } else {
    std::fputs(message.c_str(), stderr);
  }
}

}  // namespace lintel
