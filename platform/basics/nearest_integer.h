// Rounding to the nearest integer, a half going to the even neighbour (as
// the processor rounds by default), done without the maths library, which the
// door would otherwise load at every start for this alone.
#pragma once

#include <cmath>

namespace lintel {

inline double NearestInteger(double value) {
  // At and beyond 2^52 every double is an integer; adding 2^52 to a smaller
  // magnitude leaves no bits for a fraction, so the sum is rounded there.
  constexpr double kTwoTo52 = 4503599627370496.0;
  double magnitude = std::fabs(value);
  if (!(magnitude < kTwoTo52)) return value;  // an integer already, or not a number
  double rounded = (magnitude + kTwoTo52) - kTwoTo52;
  return std::copysign(rounded, value);
}

}  // namespace lintel
