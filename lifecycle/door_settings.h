// The door's own name and version, set by the door before the start-up and
// shown by the framework in the goodbye and on the status line.
#pragma once

#include <string>

namespace lintel {

struct DoorSettings {
  std::string doorName;
  std::string doorVersion;
};

extern DoorSettings doorSettings;

}  // namespace lintel
