/*
 * Types keys into EditLine one at a time, without a line, keyboard or clock. Typing holds what
 * lasts between keys: the line with its answer and cursor, the local screen, and the echo gathered
 * for the caller. EditLine reports with each key whether the input has ended, and the tests
 * compare answer, echo and ending.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_platform.h"

namespace lintel {
namespace {

using namespace std::string_literals;

constexpr int16_t kEchoFg = 10;

// A plain terminal (the echo arrives as typed) with the local display on.
constexpr PrintTarget kPlainTerminal{.ansi = false, .colour = true, .localShown = true};

// Types keys into a line at row 5 until one ends the input.
struct Typing {
  LineInProgress line;
  ScreenModel screen;
  std::string received;  // what the caller's terminal got
  InputEnd end = InputEnd::None;

  // The row is fixed at 5, so a word that wraps lands in row 6.
  Typing(int16_t startColumn) : line{"", Cursor{5, startColumn}, kEchoFg, 0} {}

  void Type(const std::string& keys, Typist typist, int16_t maxLength = 0) {
    for (char key : keys) {
      KeyEdit edit = EditLine(line, static_cast<unsigned char>(key), typist, maxLength,
                              kPlainTerminal, screen);
      received += edit.toCaller;
      end = edit.end;
      // Keys after the one that ended the input are not fed, so typing ab with maxLength 1 leaves
      // b out.
      if (end != InputEnd::None) return;
    }
  }
};

struct EditCase {
  const char* name;
  // 0 means no limit, so such a case needs ENTER or a word wrap to end.
  int16_t maxLength = 0;
  std::string typed{};
  int16_t startColumn = 1;
  std::string answer{};
  std::string received{};  // before the line end that InputEnd::LineEnd asks for
  InputEnd end = InputEnd::LineEnd;
};

TEST(LineEditorTest, AnswersAndEchoForEveryEndingAndKey) {
  // The s suffix keeps the NUL and what follows it in the typed string. In the margin case c and d
  // reach columns 78 and 79, the word moves down, and the input ends before e is typed. Further
  // erasing keys on an empty answer send nothing.
  const EditCase cases[] = {
      {.name = "maxLength 1 ends on the first key", .maxLength = 1, .typed = "ab",
       .answer = "a", .received = "a"},
      {.name = "ENTER alone ends with the empty answer", .maxLength = 1, .typed = "\r",
       .answer = "", .received = ""},
      {.name = "backspace, then maxLength 3", .maxLength = 3, .typed = "1\b234",
       .answer = "234", .received = "1\b \b234"},
      {.name = "backspace on an empty answer does nothing", .typed = "\bx\r", .answer = "x",
       .received = "x"},
      {.name = "31 and 126 are printable, 30 and 0 are not", .typed = "\x1f\x1e\0~\r"s,
       .answer = "\x1f~", .received = "\x1f~"},
      {.name = "127 erases as backspace does", .typed = "MY FIXX\x7f\x7fLE.ZIP\r",
       .answer = "MY FILE.ZIP", .received = "MY FIXX\b \b\b \bLE.ZIP"},
      {.name = "127 and backspace mixed, past the start", .typed = "ab\x7f\b\x7f\bc\r",
       .answer = "c", .received = "ab\b \b\b \bc"},
      {.name = "ESC is ignored", .typed = "\x1b" "a\r", .answer = "a", .received = "a"},
      {.name = "markup characters are echoed as typed", .typed = "{a{@\r", .answer = "{a{@",
       .received = "{a{@"},
      {.name = "a word at the margin moves to the next row and ends the input",
       .typed = "ab cde", .startColumn = 75, .answer = "ab cd", .received = "ab cd  \r\ncd",
       .end = InputEnd::Now},
      {.name = "without a blank the margin column is overwritten", .maxLength = 5,
       .typed = "abcde", .startColumn = 78, .answer = "abcde", .received = "abcde"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Typing typing(c.startColumn);
    typing.Type(c.typed, Typist::Caller, c.maxLength);
    EXPECT_EQ(FakePlatformTest::Visible(typing.line.answer), FakePlatformTest::Visible(c.answer));
    EXPECT_EQ(FakePlatformTest::Visible(typing.received), FakePlatformTest::Visible(c.received));
    EXPECT_EQ(typing.end, c.end);
  }
}

// Two letters from column 1 put the cursor at 3, and erasing one brings it back to 2.
TEST(LineEditorTest, BothTypistsErase127AsBackspaceOnBothScreens) {
  for (Typist typist : {Typist::Caller, Typist::Sysop}) {
    SCOPED_TRACE(typist == Typist::Caller ? "caller" : "sysop");
    Typing typing(1);
    typing.Type("AB\x7f", typist);
    EXPECT_EQ(typing.line.answer, "A");
    EXPECT_EQ(typing.line.cursor.column, 2);
    EXPECT_EQ(typing.screen.RowText(5).substr(0, 2), "A ");
    EXPECT_EQ(typing.received, "AB\b \b");
  }
}

TEST(LineEditorTest, WordWrapBlanksTheWordInTheTypistsColourAndMovesIt) {
  struct WrapCase {
    const char* name;
    Typist typist;
    // The colour of the blanks left behind differs by typist, 10 or 11, but the moved word appears
    // in the echo colour for both.
    int blankAttribute;
  };
  for (const WrapCase& c :
       {WrapCase{"caller", Typist::Caller, kEchoFg}, WrapCase{"sysop", Typist::Sysop, 11}}) {
    SCOPED_TRACE(c.name);
    Typing typing(75);

    typing.Type("ab cd", c.typist);

    const ScreenModel& screen = typing.screen;
    // Offset 74 is column 75: ab stays in 75 and 76, the blank is in 77, and 78 and 79 have been
    // wiped.
    EXPECT_EQ(screen.RowText(5).substr(74, 5), "ab   ");
    EXPECT_EQ(screen.At(5, 78).attr, c.blankAttribute);
    EXPECT_EQ(screen.At(5, 79).attr, c.blankAttribute);
    EXPECT_EQ(screen.RowText(6).substr(0, 3), "cd ");
    EXPECT_EQ(screen.At(6, 1).attr, kEchoFg);
    EXPECT_EQ(typing.line.cursor.row, 6);
    // The moved cd fills columns 1 and 2 of the new row.
    EXPECT_EQ(typing.line.cursor.column, 3);
    EXPECT_EQ(typing.line.answer, "ab cd");
    EXPECT_EQ(typing.end, InputEnd::Now);
  }
}

TEST(LineEditorTest, WithoutABlankTheLastKeyStaysInColumn80) {
  Typing typing(79);
  typing.Type("xyz\r", Typist::Caller);
  // x is in column 79, then y and z both go to column 80. The screen shows just the z, but the
  // answer keeps all three letters.
  EXPECT_EQ(typing.screen.RowText(5).substr(78, 2), "xz");
  EXPECT_EQ(typing.line.answer, "xyz");
}

}  // namespace
}  // namespace lintel
