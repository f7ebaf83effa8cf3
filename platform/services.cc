#include "platform/services.h"

#include "platform/state_reset.h"

namespace lintel {

namespace {
Services installed;
ScreenModel screen;
const StateReset screenReset{ToDefaults(screen)};
}  // namespace

Services& CurrentServices() { return installed; }
void InstallServices(const Services& services) { installed = services; }
ScreenModel& LocalScreen() { return screen; }

}  // namespace lintel
