/*
 * Writes small files, shows them with ShowTextFile and checks the bytes sent, the local screen and
 * the keys used up. Listings are shown in pages of 21 lines with a pause after each full page, and
 * the caller's typed answers decide whether the display goes on. Other tests cover lines with
 * escape sequences, lines past the reader's length bound, files that cannot be found and paths
 * with blanks around them.
 */
#include "lintel/console/text_file_display.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class TextFileDisplayTest : public FakePlatformTest {
 protected:
  TextFileDisplayTest() {
    callerRecord.statusLineOn = true;
    callerRecord.ansiGraphics = true;
    consoleState.ansiDetected = true;
    SerialOpen(1, 0, 8, 0, 0, 2);
  }

  // "Line 1." to "Line n.", the full stop so that "Line 2." never matches
  // inside "Line 21.".
  void WriteListing(const std::string& name, int lines) {
    // Binary mode keeps the CR LF pairs as written on every platform, and opening the file again
    // replaces the previous case's listing.
    std::ofstream out(directory + "/" + name, std::ios::binary);
    for (int i = 1; i <= lines; ++i) out << "Line " << i << ".\r\n";
  }

  // Takes the path by value because ShowTextFile trims its argument in place, which a literal
  // could not allow.
  void Show(std::string path, int16_t pauseAtEnd = 0) { ShowTextFile(path, pauseAtEnd); }

  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  static std::string LineText(int n) { return "Line " + std::to_string(n) + "."; }

  // A row of the local screen without its trailing blanks.
  static std::string ShownOnRow(int row) {
    std::string text = LocalScreen().RowText(row);
    // On a blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the result is
    // an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

struct PageCase {
  const char* name;
  int lines;
  std::string answers;  // typed by the caller at the pauses
  int16_t pauseAtEnd;
  // A pause follows each full page, even when the file ends there. 50 lines pause after 21 and 42,
  // and 21 lines pause once although nothing follows.
  int pageWaits;        // continue-or-exit pauses
  int endWaits;         // the closing press-enter pause
  // One clear at the start and one after each pause that continues: 50 lines with two ENTERs give
  // 3, and stopping with E leaves it at 1.
  int clears;
  int lastShown;
  int firstOnScreen;    // 0: the screen ends empty
};

TEST_F(TextFileDisplayTest, PagesOf21LinesWithTheContinueOrExitPause) {
  const PageCase cases[] = {
      {"a short file needs no pause", 5, "", 0, 0, 0, 1, 5, 1},
      {"ENTER shows the next page on a cleared screen", 50, "\r\r", 0, 2, 0, 3, 50, 43},
      {"any other key continues too", 30, "x", 0, 1, 0, 2, 30, 22},
      {"E stops", 50, "E", 0, 1, 0, 1, 21, 1},
      {"e stops like E", 50, "e", 0, 1, 0, 1, 21, 1},
      {"exactly 21 lines: the pause comes, the display ends on an empty screen", 21, "\r", 0, 1,
       0, 2, 21, 0},
      // The second prompt's line end scrolls the page up by one.
      {"the pause at the end follows an E stop", 50, "E\r", 1, 1, 1, 1, 21, 2},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteListing("VOL001", c.lines);
    serial.TakeSent();
    serial.incoming.clear();
    // Every answer is typed ahead, so the pauses must take one key each and leave the rest for the
    // next pause.
    serial.Type(c.answers);

    Show("VOL001", c.pauseAtEnd);

    const std::string sent = serial.TakeSent();
    EXPECT_EQ(Count(sent, "to Exit"), c.pageWaits);
    // The reset right after "Continue" sets the closing pause apart, because the other prompt goes
    // on with " or" at that point.
    EXPECT_EQ(Count(sent, "> to Continue\x1b[0m"), c.endWaits);
    EXPECT_EQ(Count(sent, AnsiClear), c.clears);
    EXPECT_NE(sent.find(LineText(c.lastShown)), std::string::npos);
    EXPECT_EQ(sent.find(LineText(c.lastShown + 1)), std::string::npos);
    EXPECT_EQ(ShownOnRow(1), c.firstOnScreen == 0 ? "" : LineText(c.firstOnScreen));
    EXPECT_TRUE(serial.incoming.empty());
  }
}

TEST_F(TextFileDisplayTest, HundredThousandLineListingIsPagedAndStoppedWithE) {
  WriteListing("VOL999", 100000);
  serial.Type("\r\r\rE");

  Show("VOL999");

  const std::string sent = serial.TakeSent();
  EXPECT_EQ(Count(sent, "to Exit"), 4);
  EXPECT_NE(sent.find(LineText(84)), std::string::npos);
  EXPECT_EQ(sent.find(LineText(85)), std::string::npos);
  EXPECT_EQ(ShownOnRow(1), LineText(64));
}

struct AnsiLineCase {
  const char* name;
  std::string line;
  std::string expected;  // what the caller receives after the clear
  // A line that is not counted gets no line end either, so the cursor stays on row 1 and the next
  // line would follow directly.
  int16_t rowAfter;      // 2 when the line counts, 1 when it does not
};

TEST_F(TextFileDisplayTest, AnsiLinesPassThroughWithATrailingZeroByte) {
  // In the first two cases the text goes out as it stands with a zero byte after it. The third
  // takes the ordinary print, which puts a position and a colour sequence before the text.
  const AnsiLineCase cases[] = {
      {"ESC as the 5th character", "abcd\x1b[1mRed text here",
       std::string("abcd\x1b[1mRed text here") + '\0' + "\r\n", 2},
      {"ESC 7th from the end: no line end, not counted", "Plain words\x1b[1;31m",
       std::string("Plain words\x1b[1;31m") + '\0', 1},
      {"ESC 6th and 8th from the end is ordinary text", "abcde\x1b[1m1234567",
       "\x1b[1;1f\x1b[1;37;40mabcde\x1b[1m1234567\r\n", 2},
  };
  for (const AnsiLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("ART.ANS", c.line + "\r\n");
    serial.TakeSent();

    Show("ART.ANS");

    const std::string sent = serial.TakeSent();
    // The substr below skips the clear by its length, which is only right if the clear comes
    // first.
    ASSERT_EQ(sent.find(AnsiClear), 0u);
    EXPECT_EQ(Visible(sent.substr(std::string(AnsiClear).size())), Visible(c.expected));
    EXPECT_EQ(consoleState.cursorRow, c.rowAfter);
  }
  // The local console driver took the sequence: "Red text" in light red.
  WriteFile("ART.ANS", "\x1b[1;31mRed text\r\n");
  Show("ART.ANS");
  EXPECT_EQ(ShownOnRow(1), "Red text");
  EXPECT_EQ(LocalScreen().At(1, 1).attr, 12);
}

// Art saved without line ends is shown up to the reader's line bound; the
// lines after it are shown as usual.
TEST_F(TextFileDisplayTest, LineWithoutAnEndInSightIsCutAtTheBound) {
  // The sequence at the start sends the line down the pass-through path, and its length of three
  // bounds and 4 characters forces a cut.
  const std::string art = "\x1b[1m" + std::string(3 * kMaxTextLineLength, '#');
  WriteFile("ART.ANS", art + "\r\n\x1b[0mafter\r\n");
  serial.TakeSent();

  Show("ART.ANS");

  const std::string sent = serial.TakeSent();
  // The bound counts the 4 characters of the sequence too. The cut line still gets its zero byte
  // and line end.
  const std::string cut = art.substr(0, kMaxTextLineLength) + '\0' + "\r\n";
  ASSERT_EQ(sent.find(AnsiClear), 0u);
  EXPECT_EQ(sent.find(cut), std::string(AnsiClear).size());
  // What is left of the long line is skipped, not shown as further lines, so the next thing sent
  // is the line after it.
  EXPECT_EQ(sent.substr(std::string(AnsiClear).size() + cut.size()),
            std::string("\x1b[0mafter") + '\0' + "\r\n");
}

TEST_F(TextFileDisplayTest, MissingFileOrEmptyPathBeepsAndPausesTwoSeconds) {
  for (const char* path : {"NOSUCH.INF", "   ", ""}) {
    SCOPED_TRACE(std::string("path '") + path + "'");
    // From row 1 the opening line end leads to row 2, and the 15 characters of the message are
    // centred at (80 - 15) / 2 = 32.
    consoleState.cursorRow = 1;
    consoleState.cursorColumn = 1;
    serial.TakeSent();
    clock.slept = 0;

    Show(path);

    EXPECT_EQ(Visible(serial.TakeSent()),
              Visible("\r\n\x1b[2;32f\x1b[1;31;40mFile not found!\a\r\n"));
    // A second is counted as 18 ticks of a clock running at 18.2 a second, so two seconds come to
    // about 1.98.
    EXPECT_DOUBLE_EQ(clock.slept, 2 * 18 / 18.2);
  }
}

TEST_F(TextFileDisplayTest, PathWithBlanksFindsTheFileAndComesBackTrimmed) {
  WriteFile("help.inf", "Help text.\r\n");
  std::string path = "  HELP.INF  ";
  int16_t pauseAtEnd = 0;

  // Called without the Show helper so that the trimmed path can be seen. The file was written in
  // lower case, yet it is found, and the path keeps its capitals.
  ShowTextFile(path, pauseAtEnd);

  EXPECT_EQ(path, "HELP.INF");
  EXPECT_NE(serial.TakeSent().find("Help text."), std::string::npos);
}

}  // namespace
}  // namespace lintel
