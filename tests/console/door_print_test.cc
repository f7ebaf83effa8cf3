#include "console/door_print.h"

#include <gtest/gtest.h>

#include "console/console_state.h"
#include "dropfiles/caller_record.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/serial_driver.h"
#include "platform/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class DoorPrintTest : public FakePlatformTest {
 protected:
  DoorPrintTest() {
    callerRecord.statusLineOn = true;
    callerRecord.ansiGraphics = true;
    consoleState.ansiDetected = true;
    SerialOpen(1, 0, 8, 0, 0, 2);
  }
};

TEST_F(DoorPrintTest, MenuLineWithMarkupIsPositionedColouredAndCentred) {
  std::string text = "{(2){ View Files Stored On Tape? ";
  int16_t fg = 12, bg = 0, blink = 0, beep = 0, row = 16, column = 0, lineEnd = 1, centre = 1,
          caseMode = 0;
  DoorPrint(text, fg, bg, blink, beep, row, column, lineEnd, centre, caseMode);

  EXPECT_EQ(Visible(serial.sent),
            Visible("\x1b[16;23f\x1b[1;31;40m\x1b[1;33;40m(2)\x1b[0m\x1b[1;31;40m"
                    " View Files Stored On Tape? \r\n"));
  const ScreenModel& screen = LocalScreen();
  EXPECT_EQ(screen.RowText(16).substr(22, 31), "(2) View Files Stored On Tape? ");
  for (int c = 23; c <= 25; ++c) EXPECT_EQ(screen.At(16, c).attr, 14) << c;
  for (int c = 26; c <= 53; ++c) EXPECT_EQ(screen.At(16, c).attr, 12) << c;
  EXPECT_EQ(consoleState.cursorRow, 17);
  EXPECT_EQ(consoleState.cursorColumn, 1);
  EXPECT_EQ(fg, 14);
}

struct PrintCase {
  const char* name;
  std::string text;
  int16_t fg, bg, blink, beep, row, column, lineEnd, centre;
  bool ansi, colour;
  std::string expected;  // what the caller receives
  int16_t fgAfter, bgAfter, rowAfter, columnAfter;
};

TEST_F(DoorPrintTest, CallerBytesForMarkupColourBlinkClampAndTerminals) {
  const PrintCase cases[] = {
      {"single @ stays, ^ pair colours", "a@b^c^d", 13, 0, 0, 0, 5, 10, 0, 0, true, true,
       "\x1b[5;10f\x1b[1;35;40ma@b\x1b[1;31;40mc\x1b[0m\x1b[1;35;40md", 12, 0, 5, 17},
      {"third brace is shown", "{a{b{", 15, 0, 0, 0, 1, 1, 0, 0, true, true,
       "\x1b[1;1f\x1b[1;37;40m\x1b[1;33;40ma\x1b[0m\x1b[1;37;40mb{", 14, 0, 1, 6},
      {"lone } shown on a plain terminal", "x}y", 10, 0, 0, 0, 2, 2, 0, 0, false, true, "x}y", 10,
       0, 2, 5},
      {"plain terminal strips markup, column counts it", "^hi^", 12, 0, 0, 0, 3, 3, 0, 0, false,
       true, "hi", 12, 0, 3, 7},
      {"ANSI without colour", "~a~b", 12, 3, 0, 0, 4, 4, 0, 0, true, false, "\x1b[4;4fab", 15, 0,
       4, 8},
      {"fg 7 and bg 8 corrected", "x", 7, 8, 0, 0, 1, 1, 0, 0, true, true,
       "\x1b[1;1f\x1b[1;37;40mx", 15, 0, 1, 2},
      {"blinking pair: only the inside blinks", "a{b{c", 12, 0, 1, 0, 1, 1, 0, 0, true, true,
       "\x1b[1;1f\x1b[1;31;40ma\x1b[5;33;40mb\x1b[0m\x1b[1;31;40mc\x1b[0m", 30, 0, 1, 6},
      {"blinking without pair", "z", 13, 0, 1, 0, 1, 1, 0, 0, true, true,
       "\x1b[1;1f\x1b[5;35;40mz\x1b[0m", 29, 0, 1, 2},
      {"row and column clamp", "q", 15, 0, 0, 0, 30, 90, 0, 0, true, true,
       "\x1b[23;80f\x1b[1;37;40mq", 15, 0, 23, 80},
      {"centre 55 characters", std::string(55, ' '), 0, 0, 0, 0, 14, 0, 0, 1, true, true,
       "\x1b[14;12f\x1b[0;30;40m" + std::string(55, ' '), 0, 0, 14, 67},
      {"centre 80 characters raised to column 1", std::string(80, '-'), 15, 0, 0, 0, 1, 0, 0, 1,
       true, true, "\x1b[1;1f\x1b[1;37;40m" + std::string(80, '-'), 15, 0, 1, 80},
      {"centre 2 does not centre", "ab", 15, 0, 0, 0, 1, 5, 0, 2, true, true,
       "\x1b[1;5f\x1b[1;37;40mab", 15, 0, 1, 7},
      {"two characters at column 78 stop at 80", "ab", 15, 0, 0, 0, 1, 78, 0, 0, false, true, "ab",
       15, 0, 1, 80},
      {"beep follows the text", "b", 15, 0, 0, 1, 1, 1, 0, 0, false, true, "b\a", 15, 0, 1, 2},
      {"line end at row 23 sends two line ends", "e", 15, 0, 0, 0, 23, 1, 1, 0, false, true,
       "e\r\n\r\n", 15, 0, 23, 1},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    consoleState.ansiDetected = c.ansi;
    callerRecord.ansiGraphics = c.colour;
    serial.TakeSent();
    std::string text = c.text;
    int16_t fg = c.fg, bg = c.bg, blink = c.blink, beep = c.beep, row = c.row, column = c.column,
            lineEnd = c.lineEnd, centre = c.centre, caseMode = 0;
    DoorPrint(text, fg, bg, blink, beep, row, column, lineEnd, centre, caseMode);
    EXPECT_EQ(Visible(serial.sent), Visible(c.expected));
    EXPECT_EQ(fg, c.fgAfter);
    EXPECT_EQ(bg, c.bgAfter);
    EXPECT_EQ(consoleState.cursorRow, c.rowAfter);
    EXPECT_EQ(consoleState.cursorColumn, c.columnAfter);
  }
}

TEST_F(DoorPrintTest, RowAndColumnZeroKeepTheRecordAndCaseModesChangeTheText) {
  consoleState.cursorRow = 7;
  consoleState.cursorColumn = 9;
  std::string text = "MiXed";
  int16_t fg = 15, bg = 0, blink = 0, beep = 0, row = 0, column = 0, lineEnd = 0, centre = 0,
          caseMode = -1;
  DoorPrint(text, fg, bg, blink, beep, row, column, lineEnd, centre, caseMode);
  EXPECT_EQ(text, "mixed");
  EXPECT_EQ(Visible(serial.TakeSent()), Visible("\x1b[7;9f\x1b[1;37;40mmixed"));
  caseMode = 1;
  DoorPrint(text, fg, bg, blink, beep, row, column, lineEnd, centre, caseMode);
  EXPECT_EQ(text, "MIXED");
  EXPECT_EQ(consoleState.cursorColumn, 19);
}

TEST_F(DoorPrintTest, LocalScreenShowsBlinkAndWhiteOnBlackWithoutColour) {
  Print("z", 13, 0, {.row = 2, .column = 1, .blink = 1});
  EXPECT_EQ(LocalScreen().At(2, 1).attr, 0x80 | 13);  // colour 29
  callerRecord.ansiGraphics = false;
  Print("{y{", 12, 4, {.row = 3, .column = 1});
  EXPECT_EQ(LocalScreen().At(3, 1).ch, 'y');
  EXPECT_EQ(LocalScreen().At(3, 1).attr, 15);
}

TEST_F(DoorPrintTest, TypedMarkupIsShownRaw) {
  consoleState.rawNextPrint = 1;
  Print("{a{", 10, 0, {.row = 1, .column = 1});
  EXPECT_EQ(Visible(serial.sent), Visible("\x1b[1;1f\x1b[1;32;40m{a{"));
  EXPECT_EQ(consoleState.rawNextPrint, 0);
}

void PrintFromAHandler() { Print("x", 15, 0); }

TEST_F(DoorPrintTest, AHandlerPrintingAtTheEventCheckLeavesTheRawFlagToItsCall) {
  DefineKeyTrap(kKeyF10, PrintFromAHandler);
  EnableKeyTrap(kKeyF10, true);
  console.Press(kKeyF10);
  consoleState.rawNextPrint = 1;
  Print("{a{", 10, 0, {.row = 1, .column = 1});
  EXPECT_NE(serial.sent.find("\x1b[1;32;40m{a{"), std::string::npos) << Visible(serial.sent);
}

TEST_F(DoorPrintTest, LocalCallSendsNothingButShowsColours) {
  callerRecord.localMode = true;
  Print("^x^", 15, 0, {.row = 1, .column = 1, .lineEnd = 1});
  NewLines(2);
  EXPECT_EQ(serial.sent, "");
  EXPECT_EQ(LocalScreen().At(1, 1).attr, 12);
  EXPECT_EQ(consoleState.cursorRow, 4);
}

TEST_F(DoorPrintTest, NewLinesBelowOneDoNothing) {
  consoleState.cursorRow = 5;
  consoleState.cursorColumn = 9;
  NewLines(0);
  NewLines(-3);
  EXPECT_EQ(serial.sent, "");
  EXPECT_EQ(consoleState.cursorColumn, 9);
  NewLines(2);
  EXPECT_EQ(serial.sent, "\r\n\r\n");
  EXPECT_EQ(consoleState.cursorRow, 7);
  EXPECT_EQ(consoleState.cursorColumn, 1);
}

}  // namespace
}  // namespace lintel
