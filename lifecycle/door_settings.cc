/*
 * Holds the door's settings and their reset to default values.
 */
#include "lintel/lifecycle/door_settings.h"

#include "platform/basics/state_reset.h"

namespace lintel {

DoorSettings doorSettings;
const StateReset doorSettingsReset{ToDefaults(doorSettings)};

}  // namespace lintel
