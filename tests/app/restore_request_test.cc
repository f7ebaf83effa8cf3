/*
 * Runs the restore request as a caller would: answers are queued on a fake serial line, the
 * request reads them, and the test then looks at log.inf, the recorded batch runs, the bytes sent
 * and the time slept. StartCall sets up the caller, the line, the clock and the settings, and the
 * fixture's constructor calls it before a test begins. Request turns the ProgramEnd exception into
 * true, so false means that control came back to the menu.
 */
#include "app/restore_request.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <functional>

#include "app/restore_settings.h"
#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/state_reset.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "supervision/time_watch.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class RestoreRequestTest : public FakePlatformTest {
 protected:
  RestoreRequestTest() { StartCall(); }

  // A remote caller at the menu, on an open line.
  void StartCall() {
    callerRecord.userName = "FIRST LAST";
    callerRecord.statusLineOn = true;
    callerRecord.ansiGraphics = true;
    SerialOpen(1, 0, 8, 0, 0, 2);
    // The log lines expected below carry this moment, as 03-15-1994 14:05:33.
    clock.Set(14, 5, 33, 1994, 3, 15);
    // ARG is what the batch receives between the file name and the volume; Y lets the request
    // write log.inf.
    reelix::restoreSettings = {"ARG", "Y"};
  }

  // Runs the request with the caller's keys already on the line; true when
  // it ended the door.
  bool Request(const std::string& keys) {
    serial.Type(keys);
    try {
      reelix::RunRestoreRequest();
    } catch (const ProgramEnd&) {
      return true;
    }
    return false;
  }
};

TEST_F(RestoreRequestTest, TheLogLineIsOneLineWhateverTheNameHolds) {
  struct Case {
    const char* name;
    std::string userName;
    const char* logged;
  };
  // A control byte becomes one question mark, so CR LF gives two, while the printable rest of an
  // escape sequence stays: ESC [2J is logged as ?[2J. In the NUL case the explicit length 5 keeps
  // the bytes from the NUL on, and the split literal keeps B out of the hex escape.
  const Case cases[] = {
      {"CR", "JOHN DOE\rSYSOP", "JOHN DOE?SYSOP"},
      {"CR LF", "JOHN DOE\r\nSYSOP", "JOHN DOE??SYSOP"},
      {"ESC", "JOHN \x1b[2JDOE", "JOHN ?[2JDOE"},
      {"OSC 52", "JOHN\x1b]52;c;cm0gLXJm\x07", "JOHN?]52;c;cm0gLXJm?"},
      {"DEL and NUL", std::string("A\x7f" "B\0C", 5), "A?B?C"},
      {"plain", "FIRST LAST", "FIRST LAST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    callerRecord.userName = c.userName;
    // Both arguments bring their own leading blank, which is what separates them from the words
    // before.
    EXPECT_EQ(reelix::RestoreLogLine(" GAME.ZIP", " 12"),
              std::string(c.logged) + " Restored GAME.ZIP vol# 12 on 03-15-1994 14:05:33\r\n");
  }
}

TEST_F(RestoreRequestTest, AConfirmedRequestIsLoggedHandedToTheBatchAndEndsTheCall) {
  EXPECT_TRUE(Request("GAME.ZIP\r12\rY"));
  EXPECT_EQ(ReadFile("log.inf"), "FIRST LAST Restored GAME.ZIP vol# 12 on 03-15-1994 14:05:33\r\n");
  ASSERT_EQ(processes.runs.size(), 1u);
  EXPECT_EQ(processes.runs[0].program, "REELIX_4.BAT");
  EXPECT_EQ(processes.runs[0].arguments, (std::vector<std::string>{"GAME.ZIP", "ARG", "12"}));
  EXPECT_NE(serial.sent.find(" GAME.ZIP Should be restored\r\n"), std::string::npos);
  EXPECT_NE(serial.sent.find("Thank you for using"), std::string::npos);
  // 8 * 18 / 18.2 is about 7.912 seconds, so the pause is slightly shorter than 8.
  EXPECT_NEAR(clock.slept, 8 * 18 / 18.2, 1e-9) << "the 8-second pause";
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines[0].text,
            "restore request on node 0 by FIRST LAST: GAME.ZIP vol# 12, REELIX_4.BAT exit status 0");
}

TEST_F(RestoreRequestTest, OnlyAYLogsTheRequest) {
  for (const char* setting : {"y", "N", "YES", ""}) {
    SCOPED_TRACE(setting);
    // The setting decides about the log alone: the door ends in all four cases. A lower-case y
    // counts as Y, but YES does not.
    reelix::restoreSettings.logRestores = setting;
    EXPECT_TRUE(Request("A.ZIP\r1\ry"));
    EXPECT_EQ(PathExists("log.inf"), std::string(setting) == "y");
    // A log left by one case would still be there for the next one's PathExists check.
    std::remove("log.inf");
  }
}

// Nobody is left to see the result: no pause, no result and no goodbye, and
// the call ends as a lost carrier does.
TEST_F(RestoreRequestTest, ACallerWhoLeftDuringTheBatchIsNotKeptForTheResult) {
  // Without a handler, raise(SIGHUP) would end the test process itself.
  InstallSignalHandlers();
  struct {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"the carrier drops", [this] { serial.carrier = false; }},
      {"the host signals a hang-up", [] { raise(SIGHUP); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // State and fakes outlast a case: the first one leaves the carrier down and a run recorded.
    // StartCall and the hang-up handler come after the reset so that it does not undo them.
    ResetEveryState();
    StartCall();
    SetHangUpHandler(CarrierLost);
    serial.carrier = true;
    serial.TakeSent();
    clock.slept = 0;
    processes.runs.clear();
    // The caller leaves while the batch is running, after the confirmation has been read.
    processes.whileRunning = c.leave;
    EXPECT_TRUE(Request("GAME.ZIP\r12\rY"));
    EXPECT_EQ(processes.runs.size(), 1u) << "the batch ran";
    EXPECT_EQ(clock.slept, 0) << "no pause";
    EXPECT_EQ(serial.sent.find("Should be restored"), std::string::npos) << Visible(serial.sent);
    EXPECT_EQ(serial.sent.find("Thank you"), std::string::npos) << Visible(serial.sent);
    EXPECT_NE(LocalScreen().Dump().find("Carrier lost"), std::string::npos);
  }
}

TEST_F(RestoreRequestTest, RefusedNamesAndAnNGoBackToTheMenuLeavingNoTrace) {
  // The second ENTER in the first three rows is taken after the refusal. In the last row X does
  // not answer the question, and the lower-case n after it does.
  struct {
    const char* keys;
    const char* message;
  } cases[] = {
      {"\r\r", "Sorry You Must Enter A Filename!!"},
      {"*.ZIP\r\r", "Sorry No Wildcard Characters!!"},
      {"GAME?.ZIP\r\r", "Sorry No Wildcard Characters!!"},
      {"GAME.ZIP\r1\rX\rn", "Is This Correct? Y/N >"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.keys);
    serial.TakeSent();
    EXPECT_FALSE(Request(c.keys));
    EXPECT_NE(serial.sent.find(c.message), std::string::npos) << Visible(serial.sent);
    EXPECT_FALSE(PathExists("log.inf"));
    EXPECT_TRUE(processes.runs.empty());
    EXPECT_TRUE(serial.incoming.empty()) << "every key was taken";
  }
}

TEST_F(RestoreRequestTest, AnEmptyVolumeAndABlankNameGoThrough) {
  EXPECT_TRUE(Request("   \r\rY"));
  // Five blanks stand before vol#: the separator, the three typed as the name, and the one in
  // front of vol#.
  EXPECT_EQ(ReadFile("log.inf"), "FIRST LAST Restored     vol#  on 03-15-1994 14:05:33\r\n");
  EXPECT_EQ(processes.runs[0].arguments, (std::vector<std::string>{"   ", "ARG", ""}));
}

TEST_F(RestoreRequestTest, TheCallerSeesTheNameAsTyped) {
  consoleState.ansiDetected = true;
  EXPECT_TRUE(Request("a|b|c\r1\rY"));
  EXPECT_NE(serial.sent.find("\x1b[1;33;40m a|b|c"), std::string::npos) << Visible(serial.sent);
  EXPECT_NE(serial.sent.find(" a|b|c Should be restored"), std::string::npos);
  EXPECT_EQ(processes.runs[0].arguments[0], "a|b|c");
}

}  // namespace
}  // namespace lintel
