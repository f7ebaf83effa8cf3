#include "platform/terminal/ansi_interpreter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lintel {
namespace {

struct ExpectedCell {
  int row;
  int column;
  uint8_t ch;
  uint8_t attr;
};

TEST(AnsiInterpreterTest, SequencesActOnTheScreenModel) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;  // one Write each
    std::vector<ExpectedCell> cells;
    int row;  // the cursor afterwards
    int column;
  };
  const Case cases[] = {
      {"bold then colour is bright", {"\x1b[1;31mA"}, {{1, 1, 'A', 0x0C}}, 1, 2},
      {"colour then bold is bright", {"\x1b[31;1mA"}, {{1, 1, 'A', 0x0C}}, 1, 2},
      {"a colour keeps the intensity", {"\x1b[1mX\x1b[32mY"}, {{1, 1, 'X', 0x0F}, {1, 2, 'Y', 0x0A}}, 1, 3},
      {"background, and reset with 0 or nothing",
       {"\x1b[1;44;33mA\x1b[0mB\x1b[35m\x1b[mC"},
       {{1, 1, 'A', 0x1E}, {1, 2, 'B', 0x07}, {1, 3, 'C', 0x07}},
       1, 4},
      {"blink, and 25/22/39/49 undo",
       {"\x1b[5;36;41mA\x1b[25;1mB\x1b[22;39;49mC"},
       {{1, 1, 'A', 0xC3}, {1, 2, 'B', 0x4B}, {1, 3, 'C', 0x07}},
       1, 4},
      {"position with H and f, defaults 1",
       {"\x1b[5;10Ha\x1b[;3fb\x1b[Hc"},
       {{5, 10, 'a', 7}, {1, 3, 'b', 7}, {1, 1, 'c', 7}},
       1, 2},
      {"cursor moves stop at the edges",
       {"\x1b[10;10H\x1b[3A\x1b[2Cx\x1b[99B\x1b[D\x1b[5Dy\x1b[99A\x1b[0C\x1b[200D"},
       {{7, 12, 'x', 7}, {25, 7, 'y', 7}},
       1, 1},
      {"2J clears in the current colour and homes",
       {"\x1b[3;3Habc\x1b[44m\x1b[2J"},
       {{3, 3, ' ', 0x17}, {25, 80, ' ', 0x17}},
       1, 1},
      {"K erases to the end of the line only",
       {"\x1b[2;1Habcdef\r\nnext\x1b[2;3H\x1b[41m\x1b[K"},
       {{2, 2, 'b', 7}, {2, 3, ' ', 0x47}, {2, 80, ' ', 0x47}, {3, 1, 'n', 7}},
       2, 3},
      {"save and restore the cursor",
       {"\x1b[4;5H\x1b[s\x1b[20;1Hx\x1b[uy"},
       {{20, 1, 'x', 7}, {4, 5, 'y', 7}},
       4, 6},
      {"sequences split across writes",
       {"\x1b", "[1;3", "4mA\x1b[", "5;6H", "B"},
       {{1, 1, 'A', 0x09}, {5, 6, 'B', 0x09}},
       5, 7},
      {"unknown and private sequences are swallowed",
       {"\x1b[?25lA\x1b[7hB\x1b[1;2zC\x1b[?1m"},
       {{1, 1, 'A', 7}, {1, 2, 'B', 7}, {1, 3, 'C', 7}},
       1, 4},
      {"ESC without a bracket shows its glyph", {"\x1bxA"}, {{1, 1, 27, 7}, {1, 2, 'x', 7}, {1, 3, 'A', 7}}, 1, 4},
      {"CR, backspace and tab as the console does",
       {"abc\rX\bY\tZ"},
       {{1, 1, 'Y', 7}, {1, 3, ' ', 7}, {1, 9, 'Z', 7}},
       1, 10},
      {"a control byte breaks a sequence off", {"ab\x1b[3\rX"}, {{1, 1, 'X', 7}, {1, 2, 'b', 7}}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel screen;
    AnsiInterpreter driver;
    for (const std::string& chunk : c.chunks) driver.Write(screen, chunk);
    for (const ExpectedCell& cell : c.cells) {
      SCOPED_TRACE(testing::Message() << "cell " << cell.row << "," << cell.column);
      EXPECT_EQ(screen.At(cell.row, cell.column).ch, cell.ch);
      EXPECT_EQ(screen.At(cell.row, cell.column).attr, cell.attr);
    }
    EXPECT_EQ(screen.row(), c.row);
    EXPECT_EQ(screen.column(), c.column);
  }
}

TEST(AnsiInterpreterTest, KeepsItsOwnColourApartFromTheDoors) {
  ScreenModel screen;
  AnsiInterpreter driver;
  screen.SetColor(14, 1);
  driver.Write(screen, "A\x1b[31mB");
  driver.Write(screen, "C");
  EXPECT_EQ(screen.At(1, 1).attr, 0x07);
  EXPECT_EQ(screen.At(1, 2).attr, 0x04);
  EXPECT_EQ(screen.At(1, 3).attr, 0x04);
  EXPECT_EQ(screen.attribute(), 0x1E);
}

}  // namespace
}  // namespace lintel
