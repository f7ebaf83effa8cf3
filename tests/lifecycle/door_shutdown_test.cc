/*
 * Runs ExitDoor on a fake serial line and local screen and checks what the caller and the sysop
 * each see as the door ends. ExitDoor works from global state, namely doorSettings, callerRecord,
 * consoleState and the open port, and finishes by throwing ProgramEnd. It also closes the port, so
 * a test that exits more than once must open it again and clear the bytes sent before each round.
 */
#include "lintel/lifecycle/door_shutdown.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_settings.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/text_helpers.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// Runs ExitDoor to the program's end and gives the exit status.
int RunExitDoor(const std::string& code) {
  // ExitDoor does not return; the ProgramEnd it throws carries the status.
  try {
    ExitDoor(code);
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

// What a plain terminal receives for the goodbye.
std::string Goodbye(int doorBlanks, const std::string& door, int hostBlanks,
                    const std::string& host) {
  return "\r\n\r\n" + std::string(doorBlanks, ' ') + "Thank you for using " + door + "\r\n\r\n" +
         std::string(hostBlanks, ' ') + "Please wait while " + host + " reloads. \r\n\r\n\r\n";
}

// A remote call on a plain terminal; no drop-file reader has run.
class DoorShutdownTest : public FakePlatformTest {
 protected:
  DoorShutdownTest() {
    doorSettings = {"Reelix", " V4.0"};
    callerRecord.bbsSoftwareName = "PCBoard";
    callerRecord.statusLineOn = true;
    // ExitDoor needs an open port to send the goodbye and to have something to close.
    SerialOpen(1, 0, 8, 0, 0, 2);
  }
};

TEST_F(DoorShutdownTest, GoodbyeIsCentredByItsMeasuringText) {
  struct {
    std::string door, host;
    // Blanks are half of what the text leaves of 80 columns. "Thank you for using Reelix" is 26
    // long, so (80 - 26) / 2 = 27. The host line is measured without its last blank: 34 long gives
    // 23. Halves go to the even number, and text cut to 78 leaves 1.
    int doorBlanks, hostBlanks;
  } cases[] = {
      {"Reelix", "PCBoard", 27, 23},
      {"Nine Char", "PCBoard", 26, 23},    // 29 long: 25.5 goes to 26
      {"Eleven Char", "PCBoard", 24, 23},  // 31 long: 24.5 goes to 24
      {"Reelix", "  Wildcat  ", 27, 23},   // measured trimmed
      {std::string(70, 'D'), std::string(60, 'H'), 1, 1},  // cut to 78 for measuring only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.door.size());
    serial.sent.clear();
    // The exit before this one moved the cursor, so each case is put back on the same row.
    consoleState.cursorRow = 1;
    SerialOpen(1, 0, 8, 0, 0, 2);
    doorSettings.doorName = c.door;
    callerRecord.bbsSoftwareName = c.host;
    RunExitDoor("Y");
    EXPECT_EQ(Visible(serial.sent),
              Visible(Goodbye(c.doorBlanks, c.door, c.hostBlanks, Trim(c.host))));
  }
}

TEST_F(DoorShutdownTest, OnlyYInEitherCaseSaysGoodbye) {
  struct {
    std::string code;
    // The whole code must be Y or y: "YES" does not count. Every code still ends with status 0.
    bool goodbye;
  } cases[] = {{"Y", true},  {"y", true},  {"N", false},  {"n", false},
               {"X", false}, {"", false},  {"YES", false}};
  int closes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    serial.sent.clear();
    consoleState.cursorRow = 1;
    SerialOpen(1, 0, 8, 0, 0, 2);
    EXPECT_EQ(RunExitDoor(c.code), 0);
    EXPECT_EQ(Visible(serial.sent), Visible(c.goodbye ? Goodbye(27, "Reelix", 23, "PCBoard") : ""));
    // The count runs on over the cases, so each exit must close the port exactly once, with or
    // without a goodbye.
    EXPECT_EQ(serial.closes, ++closes) << "the port is handed back";
    EXPECT_FALSE(serial.open);
  }
}

TEST_F(DoorShutdownTest, NoReaderRunSaysErrorWritingLocallyOnly) {
  for (std::string path : {"C:\\PCB\\PCBOARD.SYS", ""}) {
    SCOPED_TRACE(path);
    LocalScreen() = ScreenModel{};
    console.bells = 0;
    SerialOpen(1, 0, 8, 0, 0, 2);
    callerRecord.dropFilePath = path;
    RunExitDoor("N");

    std::string dump = LocalScreen().Dump();
    size_t at = dump.find("Error writing ");
    ASSERT_NE(at, std::string::npos) << dump;
    std::string line = dump.substr(at, dump.find('\n', at) - at);
    // Both sides are trimmed because an empty path leaves the expected text ending in a blank.
    EXPECT_EQ(Trim(line), Trim("Error writing " + path));
    // The bell may reach the console directly or be held by the screen model, so both are added
    // up.
    EXPECT_EQ(console.bells + LocalScreen().TakeBells(), 1);
    EXPECT_EQ(serial.sent, "");
    EXPECT_TRUE(std::filesystem::is_empty(directory)) << "nothing is written";
  }
}

TEST_F(DoorShutdownTest, LocalCallShowsTheGoodbyeOnlyHere) {
  // The fixture opened a port. It is closed and the count set to zero first, so that a close made
  // by ExitDoor would show.
  SerialClose();
  serial.closes = 0;
  callerRecord.localMode = true;
  callerRecord.ansiGraphics = true;
  EXPECT_EQ(RunExitDoor("Y"), 0);

  EXPECT_EQ(serial.sent, "");
  EXPECT_EQ(serial.closes, 0);
  const ScreenModel& screen = LocalScreen();
  // The text fills the row: 27 + 26 + 27 = 80.
  EXPECT_EQ(screen.RowText(3), std::string(27, ' ') + "Thank you for using Reelix" +
                                   std::string(27, ' '));
  EXPECT_EQ(screen.RowText(5).substr(0, 58),
            std::string(23, ' ') + "Please wait while PCBoard reloads. ");
  EXPECT_EQ(screen.At(3, 28).attr, 14) << "the line in yellow";
  // Columns count from 1: the text starts at 28, and the 20 characters before the name put it at
  // 48. For the host line below, 24 + 18 = 42.
  EXPECT_EQ(screen.At(3, 48).attr, 12) << "the door name in its markup colour";
  EXPECT_EQ(screen.At(5, 24).attr, 11);
  EXPECT_EQ(screen.At(5, 42).attr, 13) << "the host name in its markup colour";
}

}  // namespace
}  // namespace lintel
