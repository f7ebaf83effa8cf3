/*
 * Checks a divider in both places where it appears: the bytes sent to the caller and the cells of
 * the local screen. Each case states the two separately, so a line clipped on one side but not on
 * the other fails. Rows and columns count from 1, and a divider may use rows 1 to 23 and columns 1
 * to 80.
 */
#include "lintel/extras/divider_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lintel/console/console_state.h"
#include "lintel/console/door_print.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/terminal/cp437.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class DividerLineTest : public FakePlatformTest {
 protected:
  DividerLineTest() {
    callerRecord.statusLineOn = true;
    callerRecord.ansiGraphics = true;
    consoleState.ansiDetected = true;
    SerialOpen(1, 0, 8, 0, 0, 2);
  }
};

struct DividerCase {
  const char* name;
  Divider divider;
  std::string sent;  // what the caller gets
  // The cells the divider covers, as (row, column); every other cell of the
  // local screen stays as it was.
  std::vector<std::pair<int, int>> cells;
  // Cases that draw nothing leave this at 0, since with no cells it is not put anywhere.
  uint8_t glyph = 0;
  // The attribute is the foreground plus 16 times the background: 15 on 0 gives 15, and 9 on 1
  // gives 16 + 9 = 25, which is 0x19.
  uint8_t attr = 15;
};

// The cursor move expected before a run of cells, row first: At(5, 10) is ESC [ 5 ; 10 f. A line
// across needs one in all, a line down one for each cell.
std::string At(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f";
}

// Takes the length left after clipping, not the length asked for: Cells(20, 80, 4, false) gives
// rows 20 to 23 of column 80.
std::vector<std::pair<int, int>> Cells(int row, int column, int count, bool across) {
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < count; ++i) {
    cells.push_back(across ? std::pair{row, column + i} : std::pair{row + i, column});
  }
  return cells;
}

TEST_F(DividerLineTest, DrawsOnBothScreensClippedToTheDoorsScreen) {
  using enum DividerDirection;
  const std::string white = "\x1b[1;37;40m";
  const std::string single(5, static_cast<char>(0xC4));
  // Clipping shortens a line and leaves its start alone: 10 cells from column 76 keep 76 to 80,
  // which is 5, and 10 from row 20 keep 20 to 23, which is 4.
  const DividerCase cases[] = {
      {"across, single", {Across, 5, 10, 5, 15, 0}, At(5, 10) + white + single,
       Cells(5, 10, 5, true), 0xC4},
      {"across, double, blue on blue; 9 on 1 is attribute 0x19",
       {Across, 1, 1, 3, 9, 1, DividerStyle::Double},
       At(1, 1) + "\x1b[1;34;44m" + std::string(3, static_cast<char>(0xCD)), Cells(1, 1, 3, true),
       0xCD, 0x19},
      {"across, cut at column 80", {Across, 23, 76, 10, 15, 0},
       At(23, 76) + white + std::string(5, static_cast<char>(0xC4)), Cells(23, 76, 5, true), 0xC4},
      {"down, cut at row 23, colour 7 shown as 15", {Down, 20, 80, 10, 7, 0, DividerStyle::Double},
       At(20, 80) + white + "\xBA" + At(21, 80) + white + "\xBA" + At(22, 80) + white + "\xBA" +
           At(23, 80) + white + "\xBA",
       Cells(20, 80, 4, false), 0xBA},
      {"down, single", {Down, 2, 1, 2, 15, 0},
       At(2, 1) + white + "\xB3" + At(3, 1) + white + "\xB3", Cells(2, 1, 2, false), 0xB3},
      {"row 0 is off the screen", {Across, 0, 1, 10, 15, 0}, "", {}},
      {"row 24 is the status's", {Down, 24, 1, 2, 15, 0}, "", {}},
      {"column 0 is off the screen", {Down, 1, 0, 5, 15, 0}, "", {}},
      {"column 81 is off the screen", {Across, 1, 81, 5, 15, 0}, "", {}},
      {"no length", {Across, 1, 1, 0, 15, 0}, "", {}},
      {"a negative length", {Down, 1, 1, -3, 15, 0}, "", {}},
  };
  for (const DividerCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel& screen = LocalScreen();
    // The cases share one screen through this reference, so the divider of the case before has to
    // go first.
    screen.ClearAll();
    Print("KEEP", 14, 0, {.row = 1, .column = 20});
    const ScreenModel before = screen;
    // Drops the bytes Print sent for KEEP, which would otherwise stand ahead of the divider's own.
    serial.TakeSent();

    DrawDivider(c.divider);

    EXPECT_EQ(Visible(serial.TakeSent()), Visible(c.sent));
    // Starts from the copy that holds KEEP and changes the listed cells alone, so the loop below
    // catches a stray or wiped cell as well as a missing one.
    ScreenModel expected = before;
    for (auto [row, column] : c.cells) expected.Put(row, column, c.glyph, c.attr);
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
      for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        EXPECT_EQ(screen.At(row, column).ch, expected.At(row, column).ch);
        EXPECT_EQ(screen.At(row, column).attr, expected.At(row, column).attr);
      }
    }
  }
}

}  // namespace
}  // namespace lintel
