/*
 * Runs LayOutPrint on small print requests and compares the returned caller bytes, the colours it
 * writes back into the request and the cursor it leaves behind. One table drives markup, colour,
 * blinking, clamping, centring, beeps and line ends, with a new screen and cursor for each row so
 * that no case depends on the one before. A second test looks at the local screen, which the table
 * passes in but does not inspect.
 */
#include "console/print_layout.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace lintel {
namespace {

struct PrintCase {
  const char* name;
  std::string text;
  // A centre of 1 derives the column from the text length: 55 characters give (80 - 55) / 2 = 12,
  // and 80 characters give 0, which is raised to 1. With 0 or 2 the given column stands. Row 30 is
  // pulled back to 23 and column 90 to 80.
  int16_t fg, bg, blink, beep, row, column, lineEnd, centre;
  bool ansi, colour;
  std::string expected;  // what the caller receives
  // The call changes the request itself: fg 7 comes back as 15, and blinking adds 16, so 13
  // returns as 29. The column counts markup characters as well as visible ones, so the seven
  // characters of "a@b^c^d" move it from 10 to 17, and it stops at 80.
  int16_t fgAfter, bgAfter, rowAfter, columnAfter;
};

TEST(PrintLayoutTest, CallerBytesForMarkupColourBlinkClampAndTerminals) {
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
      {"blinking on a plain terminal sends no sequence", "z", 13, 0, 1, 0, 1, 1, 0, 0, false,
       true, "z", 29, 0, 1, 2},
      {"nor does an empty blinking text", "", 13, 0, 1, 0, 1, 1, 0, 0, false, true, "", 29, 0, 1,
       1},
      {"an empty blinking text on an ANSI terminal", "", 12, 0, 1, 0, 2, 3, 0, 0, true, true,
       "\x1b[2;3f\x1b[5;31;40m\x1b[0m", 28, 0, 2, 3},
      {"a blinking line ends before the blink is switched off", "w", 15, 0, 1, 0, 3, 1, 1, 0,
       true, true, "\x1b[3;1f\x1b[5;37;40mw\r\n\x1b[0m", 31, 0, 4, 1},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel screen;
    Cursor cursor;
    PrintRequest print{.text = c.text, .fg = c.fg, .bg = c.bg, .blink = c.blink, .beep = c.beep,
                       .row = c.row, .column = c.column, .lineEnd = c.lineEnd,
                       .centre = c.centre};
    PrintTarget target{.ansi = c.ansi, .colour = c.colour, .localShown = true};
    std::string sent = LayOutPrint(print, cursor, target, screen);
    // Both sides go through Visible, so a mismatch prints escape sequences in readable form
    // instead of sending them to the terminal running the tests.
    EXPECT_EQ(FakePlatformTest::Visible(sent), FakePlatformTest::Visible(c.expected));
    EXPECT_EQ(print.fg, c.fgAfter);
    EXPECT_EQ(print.bg, c.bgAfter);
    EXPECT_EQ(cursor.row, c.rowAfter);
    EXPECT_EQ(cursor.column, c.columnAfter);
  }
}

TEST(PrintLayoutTest, TheLocalScreenGetsCellsOnlyWhenShownButAlwaysEndsWhiteOnBlack) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "not shown");
    ScreenModel screen;
    // Starts from a colour other than 15, so the attribute checked at the end must have been set
    // by the call.
    screen.SetColor(12, 1);
    Cursor cursor;
    PrintRequest print{.text = "a{b{", .fg = 10, .row = 2, .column = 3, .lineEnd = 1};
    LayOutPrint(print, cursor, PrintTarget{.ansi = true, .colour = true, .localShown = shown},
                screen);
    // RowText counts from 0 and columns from 1, so offset 2 is column 3, where the text starts.
    // The braces take no cell: "b" lands in column 4 with the pair's colour 14.
    EXPECT_EQ(screen.RowText(2).substr(2, 2), shown ? "ab" : "  ");
    EXPECT_EQ(screen.At(2, 4).attr, shown ? 14 : 7);
    EXPECT_EQ(screen.row(), shown ? 3 : 1);
    EXPECT_EQ(screen.attribute(), 15);
  }
}

}  // namespace
}  // namespace lintel
