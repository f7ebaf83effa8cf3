// Reads one answer from the caller's line and the sysop's keyboard at once,
// echoing on both screens, while the call stays supervised (carrier, idle
// keyboard, timer, sysop keys). The answer is left in consoleState.lastAnswer.
#pragma once

#include <cstdint>

namespace lintel {

// maxLength above 0 ends the input at that many characters; timeLimit
// nonzero ends it with "-1" after |timeLimit| seconds; fg and bg colour the
// echo and take DoorPrint's corrections.
void DoorInput(int16_t& maxLength, int16_t& timeLimit, int16_t& fg, int16_t& bg);

}  // namespace lintel
