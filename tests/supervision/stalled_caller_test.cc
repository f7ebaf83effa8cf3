// A caller who stops reading: the door's output waits for room on a real
// line that nobody reads, while the fake clock runs through the send's
// waits. The events that end a call still end it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "lintel/console/door_input.h"
#include "lintel/console/door_print.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/basics/run_time_error.h"
#include "platform/line/line_source.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "platform/terminal/keys.h"
#include "supervision/sysop_keys.h"
#include "supervision/time_watch.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// A remote call on a handed-over socket whose caller's end is never read,
// its send buffer filled before the door sends a byte; the watch attached
// as the start-up attaches it.
class StalledCallerTest : public FakePlatformTest {
 protected:
  StalledCallerTest() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets_) != 0) {
      ADD_FAILURE() << "no socket pair";
      return;
    }
    HandOverLine(sockets_[1], false);
    InstallServices(Services{.serial = &line_, .console = &console, .clock = &clock,
                             .processes = &processes, .log = &log});
    CallerRecord& r = callerRecord;
    r.connectRate = "19200";
    r.comPort = 1;
    r.statusLineOn = true;
    r.bbsSoftwareName = "TestHost";
    r.doorStartMinute = static_cast<int16_t>(MinuteOfDay());
    supervisionState.idleLimitSeconds = 240;
    SerialOpen(1, 0, 8, 0, 0, 2);
    FillTheLine();
    DefineSysopKeys();
    EnableSysopKeys();
    SetHangUpHandler(CarrierLost);
    ArmTimer(30, OnTimeCheck);
    SetCallEndingTest(CallEndingEventDue);
    SetCarrierHandler(OnCarrierEvent);
    EnableCarrierEvent(true);
  }
  ~StalledCallerTest() override {
    SerialClose();
    close(sockets_[0]);
    close(sockets_[1]);
  }

  // Filled without blocking, then put back as a host hands it over: blocking.
  void FillTheLine() {
    const int flags = fcntl(sockets_[1], F_GETFL);
    fcntl(sockets_[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (write(sockets_[1], block.data(), block.size()) > 0) {
    }
    fcntl(sockets_[1], F_SETFL, flags);
  }

  // The menu redrawn and its prompt, over and over, as a caller sending 9s
  // has it, until the door ends; the seconds on the clock then, or -1.
  double SecondsUntilTheDoorEnds() {
    try {
      for (int step = 0; step < 10; ++step) {
        Print(std::string(2000, '9'), 15, 0, {.lineEnd = 1});
        int16_t maxLength = 1, timeLimit = 0, fg = 15, bg = 0;
        DoorInput(maxLength, timeLimit, fg, bg);
      }
    } catch (const ProgramEnd&) {
      return clock.elapsed;
    }
    return -1;
  }

  std::string LastLogLine() const { return log.lines.empty() ? "" : log.lines.back().text; }

  int sockets_[2] = {-1, -1};
  PosixSerialLine line_;
};

struct Ending {
  const char* name;
  int16_t minutesLeft;
  double f8At;  // seconds; 0: not pressed
  double endsFrom;
  double endsBy;  // the ending's moment, its goodbye's 2 s and a step more
  const char* how;
};

class StalledCallerEndingTest : public StalledCallerTest,
                                public ::testing::WithParamInterface<Ending> {};

TEST_P(StalledCallerEndingTest, EndsTheCallWhileTheOutputWaitsForRoom) {
  const Ending& c = GetParam();
  callerRecord.timeLeftAtEntry = c.minutesLeft;
  if (c.f8At > 0) clock.At(c.f8At, [this] { console.Press(kKeyF8); });

  double endedAt = SecondsUntilTheDoorEnds();
  EXPECT_GE(endedAt, c.endsFrom);
  EXPECT_LE(endedAt, c.endsBy);
  EXPECT_NE(LastLogLine().find(c.how), std::string::npos) << LastLogLine();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, StalledCallerEndingTest,
    ::testing::Values(
        Ending{"TimeLimitAtTheFirstTimerCheck", 1, 0, 30, 33, "the caller's time ran out"},
        Ending{"IdleWatch", 45, 0, 240, 247, "the keyboard was idle"},
        Ending{"SysopsF8", 45, 100, 100, 103, "the sysop dropped the caller"}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// A caller reading slowly through a long output is not idle, however long
// it is since their last key: only the line taking nothing for the idle
// limit counts.
TEST_F(StalledCallerTest, ALineThatTakesBytesIsNotIdleHoweverLongSinceTheLastKey) {
  callerRecord.timeLeftAtEntry = 45;
  supervisionState.lastKeyTime = static_cast<float>(SecondsSinceMidnight()) - 1000;
  EXPECT_FALSE(CallEndingEventDue(10));
  EXPECT_TRUE(CallEndingEventDue(241));
}

}  // namespace
}  // namespace lintel
