#include "lifecycle/door_settings.h"

namespace lintel {

DoorSettings doorSettings;

}  // namespace lintel
