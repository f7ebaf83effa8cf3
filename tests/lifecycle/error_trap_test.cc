/*
 * Pins down how a run-time error ends the door: the message chosen for its code, the line added to
 * LINTEL.ERR and the status the program returns. The tests first check the text functions alone,
 * then call ErrorTrap directly, then raise errors inside RunProgram, which needs
 * ArmRunTimeErrorHandler called beforehand. The fake clock ties them together, because the log
 * lines carry its time and the error screens advance it.
 */
#include "lifecycle/run_guard.h"
#include "lintel/lifecycle/error_trap.h"

#include <gtest/gtest.h>

#include "platform/basics/run_time_error.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class ErrorTrapTest : public FakePlatformTest {
 protected:
  ErrorTrapTest() { clock.Set(14, 5, 33, 1994, 3, 15); }
};

TEST_F(ErrorTrapTest, MessagesByCode) {
  struct {
    int16_t code;
    const char* message;
  } cases[] = {{53, "File not found"},   {75, "Path/File access error"}, {76, "Path not found"},
               {56, "FIELD statement active."}, {0, "Undefined error"},  {21, "Undefined error"},
               {77, "Undefined error"},  {60, "Undefined error"},         {-1, "Undefined error"}};
  for (auto c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ErrorMessageText(c.code), c.message);
  }
}

TEST_F(ErrorTrapTest, LogLineForCode53AtLocation0) {
  // Numbers keep a sign column, so 53 has a blank before it where -2 has its minus.
  EXPECT_EQ(ErrorLogLine(53, 0), "Lintel: ERROR #  53  in Line 0  ON 03-15-1994 AT 14:05:33\r\n");
  EXPECT_EQ(ErrorLogLine(-2, 7), "Lintel: ERROR # -2  in Line 7  ON 03-15-1994 AT 14:05:33\r\n");
}

TEST_F(ErrorTrapTest, TrapShowsTheMessageAppendsTheLineAndEnds) {
  WriteFile("LINTEL.ERR", "earlier line\r\n");
  for (int run = 0; run < 2; ++run) {
    // Each trap holds its screen for 2 seconds before stamping the log line, so a start at
    // 14:05:33 gives 14:05:35 and then 14:05:37.
    EXPECT_THROW(ErrorTrap(53, 0), ProgramEnd);
  }
  EXPECT_EQ(ReadFile("LINTEL.ERR"),
            "earlier line\r\n"
            "Lintel: ERROR #  53  in Line 0  ON 03-15-1994 AT 14:05:35\r\n"
            "Lintel: ERROR #  53  in Line 0  ON 03-15-1994 AT 14:05:37\r\n");
}

TEST_F(ErrorTrapTest, ProgramCatchesTheErrorOnceTheHandlerIsArmed) {
  ArmRunTimeErrorHandler();
  int status = RunProgram([] { RaiseRunTimeError(kFileNotFound); });
  EXPECT_EQ(status, 1);
  std::string dump = LocalScreen().Dump();
  EXPECT_NE(dump.find("File not found  Aborting......."), std::string::npos) << dump;
  EXPECT_EQ(LocalScreen().At(8, 15).ch, 219) << "the big banner's first letter starts there";
  EXPECT_NE(ReadFile("LINTEL.ERR").find("ERROR #  53 "), std::string::npos);
  // The error is shown on the local screen only; nothing may go out to the caller.
  EXPECT_EQ(serial.sent, "");
}

// The error screens (5 s, then 2 s) are held for a sysop who can read them;
// a headless console has none, and the door ends at once.
TEST_F(ErrorTrapTest, TheErrorScreenIsHeldOnlyWhereAConsoleIsDrawn) {
  ArmRunTimeErrorHandler();
  for (bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "drawn" : "headless");
    console.drawn = drawn;
    const double start = clock.elapsed;
    EXPECT_EQ(RunProgram([] { RaiseRunTimeError(kDeviceIoError); }), 1);
    // A drawn console costs 5 + 2 = 7 seconds of fake time.
    EXPECT_EQ(clock.elapsed - start, drawn ? 7 : 0);
    EXPECT_NE(ReadFile("LINTEL.ERR").find("ERROR #  57 "), std::string::npos);
  }
}

}  // namespace
}  // namespace lintel
