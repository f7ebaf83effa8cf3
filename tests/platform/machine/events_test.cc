/*
 * Drives key traps and the timer from a fake console and clock. Tests press keys or move the
 * clock, then call EventCheck, where the handlers run; these capture nothing, so they count their
 * runs in a file-level counter that the fixture clears for each test.
 */
#include "platform/machine/events.h"

#include <gtest/gtest.h>

#include "platform/terminal/keys.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

int runs = 0;
void CountRun() { ++runs; }

class EventsTest : public FakePlatformTest {
 protected:
  EventsTest() { runs = 0; }
};

TEST_F(EventsTest, TrappedKeysRunTheirHandlerOthersWaitForInput) {
  DefineKeyTrap(kKeyF8, CountRun);
  console.Press(kKeyF8);
  console.Press("x");
  EventCheck();
  EXPECT_EQ(runs, 0) << "a trap runs only once enabled";
  EXPECT_EQ(TakeLocalKey(), kKeyF8);
  EnableKeyTrap(kKeyF8, true);
  console.Press(kKeyF8);
  EventCheck();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(TakeLocalKey(), "x");
}

TEST_F(EventsTest, ATrapSwitchedOffForgetsAPressNotYetActedOn) {
  DefineKeyTrap(kKeyF10, CountRun);
  EnableKeyTrap(kKeyF10, true);
  console.Press(kKeyF10);
  // Takes the press in while the trap is still on, so that switching it off has something to
  // forget.
  PumpKeyboard();
  EnableKeyTrap(kKeyF10, false);
  EnableKeyTrap(kKeyF10, true);
  EventCheck();
  EXPECT_EQ(runs, 0);
}

TEST_F(EventsTest, TheTimerRunsEveryIntervalAndAHandlerIsNotReentered) {
  ArmTimer(30, [] {
    ++runs;
    EventCheck();  // a handler that checks events does not run itself again
  });
  clock.Advance(29);
  EventCheck();
  EXPECT_EQ(runs, 0);
  // The 30th second makes the timer due, and the next interval counts from there.
  clock.Advance(1);
  EventCheck();
  EXPECT_EQ(runs, 1);
  EXPECT_DOUBLE_EQ(SecondsUntilTimer(), 30);
}

}  // namespace
}  // namespace lintel
