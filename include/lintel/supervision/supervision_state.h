// What the call supervision keeps between events: the idle clock, the idle
// limit and whether the key help holds the status rows.
#pragma once

#include <cstdint>

namespace lintel {

struct SupervisionState {
  float lastKeyTime = 0;  // clock seconds since midnight of the last keystroke
  int16_t idleLimitSeconds = 0;  // below 60 counts as 300
  int16_t keyHelpShown = 0;
};

extern SupervisionState supervisionState;

}  // namespace lintel
