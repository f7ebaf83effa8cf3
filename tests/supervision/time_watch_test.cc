/*
 * Runs the watches on time left, idle keyboard and carrier against a faked clock and serial line.
 * They end the call by throwing ProgramEnd, either out of a waiting DoorInput or out of EventCheck
 * and CheckIdleTime called directly. Idle time is measured from a single-precision stamp in
 * seconds since midnight, so rounding and midnight have cases of their own. On a remote call the
 * idle watch also resets the port in two windows, after which the carrier event must still work.
 */
#include "supervision/time_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lintel/console/console_state.h"
#include "lintel/console/door_input.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/basics/run_time_error.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// A remote call on port 1, interrupt 4, with an hour left, the carrier event
// attached as the start-up leaves it.
class TimeWatchTest : public FakePlatformTest {
 protected:
  TimeWatchTest() {
    CallerRecord& r = callerRecord;
    r.connectRate = "2400";
    r.comPort = 1;
    r.comIrq = 4;
    r.statusLineOn = true;
    r.ansiGraphics = true;
    r.bbsSoftwareName = "TestHost";
    r.timeLeftAtEntry = 60;
    r.doorStartMinute = static_cast<int16_t>(MinuteOfDay());
    supervisionState.idleLimitSeconds = 240;
    // A port reset has to open the line again with these same six values.
    SerialOpen(1, 4, 8, 0, 0, 2);
    SetCarrierHandler(OnCarrierEvent);
    EnableCarrierEvent(true);
  }

  void MakeLocalCall() {
    // The order matters: closing counts on the old line, and the new one then starts with no opens
    // and no closes, which the local tests rely on.
    SerialClose();
    serial = FakeSerialLine{};
    EnableCarrierEvent(false);
    callerRecord.localMode = true;
    callerRecord.connectRate = "LOCAL";
  }

  // Waits at an input until the door ends; false if the input returned.
  bool InputEndsTheDoor() {
    int16_t maxLength = 0, timeLimit = 0, fg = 10, bg = 0;
    try {
      DoorInput(maxLength, timeLimit, fg, bg);
    } catch (const ProgramEnd&) {
      return true;
    }
    return false;
  }

  bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(TimeWatchTest, TimerEndsTheCallWhenAMinuteOrLessIsLeft) {
  struct ExpiryCase {
    const char* name;
    int16_t timeLeftAtEntry;
    // Time left goes by the clock's minute. With one minute at entry the check at 30 seconds
    // already ends the call. With two, that check still finds two left, and the one at 60 seconds,
    // at 12:01, finds one.
    double endsAt;  // seconds after the start, at a timer check
  };
  const ExpiryCase cases[] = {
      {"one minute at entry: the first check", 1, 30},
      {"two minutes: the first check after the clock's minute changed", 2, 60},
  };
  for (const ExpiryCase& c : cases) {
    SCOPED_TRACE(c.name);
    clock.Set(12, 0);
    callerRecord.timeLeftAtEntry = c.timeLeftAtEntry;
    callerRecord.doorStartMinute = static_cast<int16_t>(MinuteOfDay());
    // Clears the events of the case before, so the timer armed next counts its 30 seconds from
    // this case's start. Arming first would lose it.
    ResetEvents();
    ArmTimer(30, OnTimeCheck);
    serial.TakeSent();

    EXPECT_TRUE(InputEndsTheDoor());

    EXPECT_GE(clock.elapsed, c.endsAt);
    EXPECT_LE(clock.elapsed, c.endsAt + 0.1);
    EXPECT_TRUE(Contains(serial.sent, "Sorry, but your time has expired!\a\r\n"))
        << Visible(serial.sent);
  }
}

TEST_F(TimeWatchTest, TimeCheckWithTimeLeftRedrawsTheStatusLineAndPutsTheCursorBack) {
  consoleState.cursorRow = 7;
  consoleState.cursorColumn = 12;
  // Moves the screen's cursor away from the stored position, so the return to row 7, column 12
  // must come from consoleState.
  LocalScreen().Locate(1, 1);
  // A negative adjustment adds time: 60 left at entry, no minute used and 5 given back make 65.
  callerRecord.timeAdjustMinutes = -5;

  OnTimeCheck();

  EXPECT_EQ(LocalScreen().RowText(25).substr(70, 3), " 65");
  EXPECT_EQ(LocalScreen().row(), 7);
  EXPECT_EQ(LocalScreen().column(), 12);
  EXPECT_EQ(serial.sent, "");
}

TEST_F(TimeWatchTest, IdleRemoteCallResetsThePortInItsWindowsAndTimesOutAt240Seconds) {
  // Port closes counted along the way; the windows open at 50 and 110 seconds.
  const std::vector<double> probes = {49.9, 50.1, 56, 109.9, 110.1, 116, 239};
  std::vector<int> closesAt;
  for (double at : probes) clock.At(at, [&] { closesAt.push_back(serial.closes); });

  EXPECT_TRUE(InputEndsTheDoor());

  ASSERT_EQ(closesAt.size(), probes.size());
  EXPECT_EQ(closesAt[0], 0);
  // A reset takes about two seconds and the window lasts five, so more than one may fit. The count
  // is therefore bounded inside a window and must stand still between the windows.
  EXPECT_GE(closesAt[1], 1);
  EXPECT_GE(closesAt[2], closesAt[1]);
  EXPECT_EQ(closesAt[3], closesAt[2]);
  EXPECT_GT(closesAt[4], closesAt[3]);
  EXPECT_GE(closesAt[5], closesAt[4]);
  EXPECT_EQ(closesAt[6], closesAt[5]);
  EXPECT_EQ(serial.lastOpenArguments, (std::vector<int>{1, 4, 8, 0, 0, 2}));
  EXPECT_GT(clock.elapsed, 240);
  EXPECT_LE(clock.elapsed, 240.1 + 3);  // with the 3-second pause after the message
  EXPECT_TRUE(Contains(serial.sent, "Keyboard timeout after 4.0 minutes . . .\a\r\n"))
      << Visible(serial.sent);
}

TEST_F(TimeWatchTest, IdleLimitEndsTheCallWithItsMessage) {
  struct LimitCase {
    const char* name;
    int16_t limit;
    // A limit of 30 is replaced in supervisionState itself, not just for the one check, so the
    // field reads 300 afterwards.
    int16_t limitAfter;
    std::string message;
  };
  const LimitCase cases[] = {
      {"240 seconds", 240, 240, "Keyboard timeout after 4.0 minutes . . ."},
      {"30 counts as 300", 30, 300, "Keyboard timeout after 5.0 minutes . . ."},
      {"a part minute in hundredths", 90, 90, "Keyboard timeout after 1.50 minutes . . ."},
  };
  // On a local call no port reset adds its pause, and the message is looked for on the local
  // screen.
  MakeLocalCall();
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    clock.Set(12, 0);
    LocalScreen() = ScreenModel{};
    supervisionState.idleLimitSeconds = c.limit;

    EXPECT_TRUE(InputEndsTheDoor());

    EXPECT_GT(clock.elapsed, c.limitAfter);
    // The allowance is one waiting step of 0.1 seconds and the 3-second pause after the message.
    EXPECT_LE(clock.elapsed, c.limitAfter + 0.1 + 3);
    EXPECT_EQ(supervisionState.idleLimitSeconds, c.limitAfter);
    EXPECT_TRUE(Contains(LocalScreen().Dump(), c.message)) << LocalScreen().Dump();
    EXPECT_EQ(serial.opens + serial.closes, 0);
    EXPECT_EQ(serial.sent, "");
  }
}

TEST_F(TimeWatchTest, PortResetWindowsIncludeTheirEndsAndCrossMidnight) {
  struct WindowCase {
    const char* name;
    int hour, minute;
    double second;
    double idle;
    bool local;
    int resets;
  };
  const WindowCase cases[] = {
      {"before the first window", 12, 0, 0, 49.9, false, 0},
      {"at 50.0", 12, 0, 0, 50.0, false, 1},
      {"at 55.0", 12, 0, 0, 55.0, false, 1},
      {"after the first window", 12, 0, 0, 55.1, false, 0},
      {"before the second window", 12, 0, 0, 109.9, false, 0},
      {"at 110.0", 12, 0, 0, 110.0, false, 1},
      {"at 115.0", 12, 0, 0, 115.0, false, 1},
      {"after the second window", 12, 0, 0, 115.1, false, 0},
      {"key before midnight, check after it", 23, 59, 30, 51, false, 1},
      {"a local call never resets", 12, 0, 0, 52, true, 0},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    callerRecord.localMode = c.local;
    callerRecord.connectRate = c.local ? "LOCAL" : "2400";
    clock.Set(c.hour, c.minute, c.second);
    float lastKeyTime = static_cast<float>(SecondsSinceMidnight());
    clock.Advance(c.idle);
    // The counters run on from case to case, so the differences are compared.
    int closes = serial.closes;
    int opens = serial.opens;

    CheckIdleTime(lastKeyTime);

    EXPECT_EQ(serial.closes - closes, c.resets);
    EXPECT_EQ(serial.opens - opens, c.resets);
    // A reset must leave the call's kind as it found it.
    EXPECT_EQ(callerRecord.localMode, c.local);
  }
}

TEST_F(TimeWatchTest, AStampRoundedUpToSinglePrecisionIsNotADayIdle) {
  // Floats of this size lie 1/256 second apart, so 43200.003 rounds up to about 43200.0039. The
  // idle time is then slightly negative, and adding a day to it, as after midnight, would end the
  // call at once.
  clock.Set(12, 0, 0.003);  // the nearest float lies after the clock
  float lastKeyTime = static_cast<float>(SecondsSinceMidnight());
  ASSERT_GT(lastKeyTime, SecondsSinceMidnight());

  CheckIdleTime(lastKeyTime);

  EXPECT_EQ(serial.sent, "");
  EXPECT_NEAR(SecondsUntilIdleWatch(lastKeyTime), 50, 0.01);
}

TEST_F(TimeWatchTest, PortResetTakesTwoSecondsAndReattachesTheCarrierEvent) {
  float lastKeyTime = static_cast<float>(SecondsSinceMidnight());
  clock.Advance(52);

  CheckIdleTime(lastKeyTime);

  // Two waits of 18 timer ticks at 18.2 ticks a second, together about 1.978 seconds.
  EXPECT_NEAR(clock.elapsed, 52 + 2 * 18 / 18.2, 1e-9);
  EXPECT_TRUE(serial.open);
  // An event raised on the reopened port must still reach the handler; without reattaching, the
  // check below would not throw.
  RaiseCarrierEvent();
  EXPECT_THROW(EventCheck(), ProgramEnd);
  EXPECT_EQ(LocalScreen().RowText(10).substr(19, 16), "Carrier lost ...");
}

TEST_F(TimeWatchTest, CarrierMissingAfterAPortResetEndsTheCall) {
  float lastKeyTime = static_cast<float>(SecondsSinceMidnight());
  // Exactly the start of the second window, which belongs to it, so the reset begins at once and
  // its pause covers the next two seconds.
  clock.Advance(110);
  clock.At(1, [&] { serial.carrier = false; });  // during the pause with the port closed

  EXPECT_THROW(CheckIdleTime(lastKeyTime), ProgramEnd);

  EXPECT_EQ(LocalScreen().RowText(10).substr(19, 16), "Carrier lost ...");
}

// Standard input and output, a handle the host passed down and the host's
// socket server are never closed or opened again: only the pause and the
// carrier test remain.
TEST_F(TimeWatchTest, PortResetOfALineThatCannotReopenKeepsThePauseAndTheCarrierEvent) {
  // Marks the line as one that must stay open, so the reset may not use close and open.
  serial.reopenable = false;
  float lastKeyTime = static_cast<float>(SecondsSinceMidnight());
  clock.Advance(52);

  CheckIdleTime(lastKeyTime);

  EXPECT_EQ(serial.opens, 1);  // the fixture's own open
  EXPECT_EQ(serial.closes, 0);
  EXPECT_NEAR(clock.elapsed, 52 + 2 * 18 / 18.2, 1e-9);
  RaiseCarrierEvent();
  EXPECT_THROW(EventCheck(), ProgramEnd);
  EXPECT_EQ(LocalScreen().RowText(10).substr(19, 16), "Carrier lost ...");
}

TEST_F(TimeWatchTest, PortResetOfALineThatCannotReopenStillEndsACallWithoutCarrier) {
  serial.reopenable = false;
  float lastKeyTime = static_cast<float>(SecondsSinceMidnight());
  clock.Advance(110);
  // Starts at -1, so the 0 expected below also proves that the scheduled step ran during the
  // pause.
  int closesInThePause = -1;
  clock.At(1, [&] {
    serial.carrier = false;
    closesInThePause = serial.closes;
  });

  EXPECT_THROW(CheckIdleTime(lastKeyTime), ProgramEnd);

  EXPECT_EQ(closesInThePause, 0);
  EXPECT_EQ(serial.opens, 1);  // the fixture's own open
  EXPECT_EQ(LocalScreen().RowText(10).substr(19, 16), "Carrier lost ...");
}

TEST_F(TimeWatchTest, SecondsUntilIdleWatchIsTheNextWindowOrTheLimit) {
  struct UntilCase {
    const char* name;
    int hour, minute;
    double second;
    double idle;
    bool local;
    // Counted from the last key: 110 - 56 = 54 between the windows, 240 - 200 = 40 after them, and
    // 240 - 52 = 188 on a local call, which has no windows. Across midnight the 10.5 idle seconds
    // leave 50 - 10.5 = 39.5.
    double until;
  };
  const UntilCase cases[] = {
      {"just typed: the first window", 12, 0, 0, 0, false, 50},
      {"inside a window: now", 12, 0, 0, 52, false, 0},
      {"between the windows: the second", 12, 0, 0, 56, false, 54},
      {"after the windows: the limit", 12, 0, 0, 200, false, 40},
      {"a local call: the limit", 12, 0, 0, 52, true, 188},
      {"half a second before midnight, 10 after", 23, 59, 59.5, 10.5, false, 39.5},
  };
  for (const UntilCase& c : cases) {
    SCOPED_TRACE(c.name);
    callerRecord.localMode = c.local;
    callerRecord.connectRate = c.local ? "LOCAL" : "2400";
    clock.Set(c.hour, c.minute, c.second);
    float lastKeyTime = static_cast<float>(SecondsSinceMidnight());
    clock.Advance(c.idle);
    EXPECT_NEAR(SecondsUntilIdleWatch(lastKeyTime), c.until, 1e-3);
  }
}

TEST_F(TimeWatchTest, CarrierLossShowsTheLocalNoticeAndEndsWithoutAGoodbye) {
  struct CarrierCase {
    const char* name;
    bool displayOn;
    bool throughInput;  // the input's own carrier test rather than the event
  };
  const CarrierCase cases[] = {
      {"carrier event, display on", true, false},
      {"input's carrier test, display on", true, true},
      {"display off: nothing shown", false, true},
  };
  for (const CarrierCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before lost its carrier and ended the door. A new line has its carrier back, but it
    // must be opened and the event attached again before the case can run.
    serial = FakeSerialLine{};
    SerialOpen(1, 4, 8, 0, 0, 2);
    SetCarrierHandler(OnCarrierEvent);
    EnableCarrierEvent(true);
    LocalScreen() = ScreenModel{};
    callerRecord.statusLineOn = c.displayOn;

    if (c.throughInput) {
      clock.At(5, [&] { serial.carrier = false; });
      EXPECT_TRUE(InputEndsTheDoor());
    } else {
      RaiseCarrierEvent();
      EXPECT_THROW(EventCheck(), ProgramEnd);
    }

    const ScreenModel& screen = LocalScreen();
    // With the display off, the same 33 columns must be blank.
    std::string expected = c.displayOn ? "Carrier lost ... Loading TestHost" : std::string(33, ' ');
    EXPECT_EQ(screen.RowText(10).substr(19, 33), expected);
    if (c.displayOn) {
      EXPECT_EQ(screen.At(10, 20).attr, 12);
      // The first part and its blank take 17 columns from column 20, so the second colour begins
      // at column 37.
      EXPECT_EQ(screen.At(10, 37).attr, 11);
    }
    // The caller is gone, so the usual farewell must not be sent down the line.
    EXPECT_FALSE(Contains(serial.sent, "Thank you")) << Visible(serial.sent);
  }
}

}  // namespace
}  // namespace lintel
