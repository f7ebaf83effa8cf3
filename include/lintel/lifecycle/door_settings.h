// The door's own name and version, set by the door before the start-up and
// shown by the framework in the goodbye and on the status line, and its
// usage line, told to a sysop who gave no configuration.
#pragma once

#include <string>

namespace lintel {

struct DoorSettings {
  std::string doorName;
  std::string doorVersion;
  std::string usage = "";  // "Usage: ...", one line; empty: none told
};

extern DoorSettings doorSettings;

}  // namespace lintel
