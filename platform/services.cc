#include "platform/services.h"

namespace lintel {

namespace {
Services installed;
ScreenModel screen;
}  // namespace

Services& CurrentServices() { return installed; }
void InstallServices(const Services& services) { installed = services; }
ScreenModel& LocalScreen() { return screen; }

}  // namespace lintel
