/*
 * Draws a straight line by clipping its length to the cells left in its direction and passing the
 * pieces to Print. A line across goes out as one string, a line down as one positioned character
 * for each row.
 */
#include "lintel/extras/divider_line.h"

#include <algorithm>
#include <string>

#include "lintel/console/door_print.h"
#include "platform/terminal/cp437.h"

namespace lintel {

namespace {

// DoorPrint keeps the cursor on these rows; the rows below are the status's.
constexpr int kLastRow = 23;
constexpr int kLastColumn = 80;

}  // namespace

void DrawDivider(const Divider& divider) {
  const bool across = divider.direction == DividerDirection::Across;
  const bool single = divider.style == DividerStyle::Single;
  const char piece = across ? (single ? "─"_cp437[0] : "═"_cp437[0])
                            : (single ? "│"_cp437[0] : "║"_cp437[0]);
  if (divider.row < 1 || divider.row > kLastRow || divider.column < 1 ||
      divider.column > kLastColumn) {
    return;
  }
  // Both ends count: column 70 leaves 80 - 70 + 1 = 11 cells across, row 20 leaves 4 down.
  const int room = across ? kLastColumn - divider.column + 1 : kLastRow - divider.row + 1;
  const int length = std::min<int>(divider.length, room);
  // A negative length would turn into a huge size_t in the string below.
  if (length <= 0) return;
  if (across) {
    Print(std::string(static_cast<size_t>(length), piece), divider.fg, divider.bg,
          {.row = divider.row, .column = divider.column});
    return;
  }
  for (int i = 0; i < length; ++i) {
    Print(std::string(1, piece), divider.fg, divider.bg,
          {.row = static_cast<int16_t>(divider.row + i), .column = divider.column});
  }
}

}  // namespace lintel
