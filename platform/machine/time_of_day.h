// The clock as the door reads it: time and date texts and seconds since
// midnight. The waits built on the clock are in wait.h.
#pragma once

#include <string>

#include "platform/machine/clock.h"

namespace lintel {

LocalTime Now();
// "hh:mm:ss"
std::string TimeText();
// "mm-dd-yyyy"
std::string DateText();
double SecondsSinceMidnight();
// Minutes since midnight of the clock, hours x 60 + minutes.
int MinuteOfDay();

}  // namespace lintel
