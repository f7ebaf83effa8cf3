// The clock as the door reads it: time and date texts, seconds since
// midnight, and the waits built on them.
#pragma once

#include <string>

#include "platform/clock.h"

namespace lintel {

LocalTime Now();
// "hh:mm:ss"
std::string TimeText();
// "mm-dd-yyyy"
std::string DateText();
double SecondsSinceMidnight();
// Minutes since midnight of the clock, hours x 60 + minutes.
int MinuteOfDay();

// Presents the local screen, then blocks until caller input, a local key, a
// hang-up signal or the time is up.
void WaitForActivity(double seconds);
// Presents the local screen, then waits up to seconds for a local key, which
// it takes. True when a key ended the wait.
bool WaitForLocalKey(double seconds);

}  // namespace lintel
