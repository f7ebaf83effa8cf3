/*
 * Prints through DoorPrint and its shorter form Print, then compares the caller's bytes, the local
 * screen and the cursor record in consoleState. That record ties calls together: a print moves it,
 * and a later print with row and column 0 starts from it. The tests also follow the markup that
 * changes colour inside a text, and the one-time flag that turns it off.
 */
#include "lintel/console/door_print.h"

#include <gtest/gtest.h>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/terminal/keys.h"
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
  // These are variables because DoorPrint changes some of what it is given: fg holds the markup
  // colour 14 afterwards, and a case mode rewrites the text.
  int16_t fg = 12, bg = 0, blink = 0, beep = 0, row = 16, column = 0, lineEnd = 1, centre = 1,
          caseMode = 0;
  DoorPrint(text, fg, bg, blink, beep, row, column, lineEnd, centre, caseMode);

  // Column 23 fits a centring that counts the two braces: (80 - 33) / 2 is 23, while the 31
  // characters shown would give 24.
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
  // Five characters from column 9 lead to 14, and five more lead to 19.
  EXPECT_EQ(consoleState.cursorColumn, 19);
}

TEST_F(DoorPrintTest, LocalScreenShowsBlinkAndWhiteOnBlackWithoutColour) {
  Print("z", 13, 0, {.row = 2, .column = 1, .blink = 1});
  EXPECT_EQ(LocalScreen().At(2, 1).attr, 0x80 | 13);  // colour 29
  callerRecord.ansiGraphics = false;
  Print("{y{", 12, 4, {.row = 3, .column = 1});
  EXPECT_EQ(LocalScreen().At(3, 1).ch, 'y');
  // Without colour the requested 12 on 4 and the markup colour both give way to 15 on black,
  // though the braces are still removed.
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
  // F10 is already waiting when Print starts, so the handler prints from within that call. If its
  // own Print used up the flag, the outer text would lose its braces.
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
  // The printed line end leads from row 1 to 2, and the two new lines lead to 4, even though
  // nothing is sent.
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
