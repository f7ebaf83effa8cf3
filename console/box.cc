#include "lintel/console/box.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "lintel/console/door_print.h"
#include "platform/machine/services.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/screen_model.h"

namespace lintel {

namespace {

// Per style: top-left, top-right, bottom-left, bottom-right, vertical,
// horizontal, left title cap, right title cap.
enum Piece { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kVertical, kHorizontal, kLeftCap, kRightCap };
constexpr std::array<std::string_view, 5> kStyles = {
    "        ", "┌┐└┘│─┤├"_cp437, "╔╗╚╝║═╡╞"_cp437, "╓╖╙╜║─┤├"_cp437, "╒╕╘╛│═╡╞"_cp437};

// One piece of the box; row and column 0 continue after the last piece.
void Draw(std::string text, int16_t& fg, int16_t& bg, int16_t row, int16_t column) {
  int16_t blink = 0, beep = 0, lineEnd = 0, centre = 0, caseMode = 0;
  DoorPrint(text, fg, bg, blink, beep, row, column, lineEnd, centre, caseMode);
}

std::string Run(char ch, int count) { return std::string(std::max(count, 0), ch); }

// What the local screen shows in row, columns first to last, rewritten in
// the darker partner of the last cell's colour. Cells off the screen add
// nothing; a strip with nothing in it is not written.
void DrawShadowStrip(int row, int first, int last) {
  const ScreenModel& screen = LocalScreen();
  std::string strip;
  int16_t shade = 8;
  for (int column = first; column <= last; ++column) {
    if (column > ScreenModel::kColumns || row > ScreenModel::kRows) continue;
    Cell cell = screen.At(row, column);
    shade = static_cast<int16_t>((cell.attr & 15) - 8);
    if (shade < 1) shade = 8;
    strip += static_cast<char>(cell.ch);
  }
  if (strip.empty()) return;
  int16_t black = 0;
  Draw(strip, shade, black, static_cast<int16_t>(row), static_cast<int16_t>(first));
}

}  // namespace

void DrawBox(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right, int16_t& style,
             int16_t& borderFg, int16_t& borderBg, int16_t& fillFg, int16_t& fillBg,
             int16_t& fillChar, int16_t& shadow, std::string& title) {
  std::string_view pieces = kStyles[(style >= 1 && style <= 4) ? style : 0];
  const char horizontal = pieces[kHorizontal];
  const std::string vertical(1, pieces[kVertical]);
  const int width = std::max(right - left - 1, 0);
  // Decided once: DoorPrint may correct the fill colours on the first row.
  const bool fill = fillFg != 0 || fillBg != 0;

  if (title.empty()) {
    Draw(pieces[kTopLeft] + Run(horizontal, width) + pieces[kTopRight], borderFg, borderBg, top,
         left);
  } else {
    std::string decorated = pieces[kLeftCap] + (" " + title + " ") + pieces[kRightCap];
    int rest = width - static_cast<int>(decorated.size());
    int before = rest / 2;
    // An odd leftover column goes to the right of the title.
    Draw(pieces[kTopLeft] + Run(horizontal, before) + decorated, borderFg, borderBg, top, left);
    Draw(Run(horizontal, rest - before) + pieces[kTopRight], borderFg, borderBg, 0, 0);
  }

  for (int row = top + 1; row <= bottom - 1; ++row) {
    auto r = static_cast<int16_t>(row);
    Draw(vertical, borderFg, borderBg, r, left);
    if (fill) Draw(Run(static_cast<char>(fillChar), width), fillFg, fillBg, 0, 0);
    Draw(vertical, borderFg, borderBg, r, right);
    if (shadow != 0) DrawShadowStrip(row, right + 1, right + 2);
  }

  Draw(pieces[kBottomLeft] + Run(horizontal, width) + pieces[kBottomRight], borderFg, borderBg,
       bottom, left);
  if (shadow != 0) {
    DrawShadowStrip(bottom, right + 1, right + 2);
    DrawShadowStrip(bottom + 1, left + 2, right + 2);
  }
  if (fill) LocalScreen().SetColor(fillFg, fillBg);
}

}  // namespace lintel
