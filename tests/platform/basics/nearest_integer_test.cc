#include "platform/basics/nearest_integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lintel {
namespace {

// The maths library's rounding in the default mode is the reference: halves
// to the even neighbour either side of zero, the sign of a zero kept, the
// edge where doubles stop holding fractions, and what is no finite number.
TEST(NearestIntegerTest, RoundsAsTheProcessorDoesByDefault) {
  const double kTwoTo52 = 4503599627370496.0;
  const double values[] = {0.0, -0.0, 0.3, -0.3, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 2.4999999999999996,
                           7.5, 1e9 + 0.5, 32767.5, -32768.5, kTwoTo52 - 0.5, kTwoTo52 - 1.5,
                           kTwoTo52, kTwoTo52 + 1, 1e300, -1e300, 5e-324,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    SCOPED_TRACE(value);
    double expected = std::nearbyint(value);
    EXPECT_EQ(NearestInteger(value), expected);
    EXPECT_EQ(std::signbit(NearestInteger(value)), std::signbit(expected));
  }
  EXPECT_TRUE(std::isnan(NearestInteger(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace lintel
