#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "platform/line/serial_line.h"
#include "platform/machine/clock.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/wait.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class WaitTest : public FakePlatformTest {};

// An idle input wakes only for its deadlines: the timer's 30 seconds here,
// not a tick of its own.
TEST_F(WaitTest, AnIdleWaitSleepsToItsNearestDeadline) {
  SerialOpen(1, 4, 8, 0, 0, 2);
  ArmTimer(30, [] {});
  WaitForNextStep({INFINITY});
  EXPECT_NEAR(clock.elapsed, 30, 0.1);
  EventCheck();  // the timer's turn
  WaitForNextStep({12.5});
  EXPECT_NEAR(clock.elapsed, 42.5, 0.1);
}

// The caller's pty hung up while the door waits with nothing due for a
// minute: the line's own descriptor ends the wait, long before the deadline.
TEST_F(WaitTest, AHangUpOnThePtyEndsAnIdleWaitAtOnce) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  setenv("LINTEL_COM1", ptsname(master), 1);
  PosixSerialLine line;
  RealClock realClock;
  InstallServices(Services{&line, nullptr, &realClock, nullptr});
  SerialOpen(1, 4, 8, 0, 0, 2);
  unsetenv("LINTEL_COM1");
  ASSERT_EQ(SerialCarrier(), 0);

  close(master);
  const double start = realClock.Monotonic();
  WaitForNextStep({60});
  EXPECT_LT(realClock.Monotonic() - start, 30) << "the wait ran to its deadline";
  EXPECT_NE(SerialCarrier(), 0);
  SerialClose();
}

}  // namespace
}  // namespace lintel
