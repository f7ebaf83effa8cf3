/*
 * Paints the banner and blanks the menu area beneath it. Each function sets an absolute row only
 * in its first Print; the later ones follow the cursor from line end to line end, so the order of
 * the calls is the layout. The banner fills the rows down to 13, and ClearMenuArea starts on the
 * next.
 */
#include "app/banner_screen.h"

#include <string>

#include "lintel/console/box.h"
#include "lintel/console/door_print.h"
#include "lintel/console/screen_control.h"
#include "platform/terminal/cp437.h"

namespace reelix {

using lintel::operator""_cp437;
using lintel::Print;

namespace {

// The door's name in block letters (left) beside the tape reel (right); the
// reel's shading and blocks are coloured through the markup pairs.
struct LogoRow {
  std::string_view name;
  std::string_view reel;
};

const LogoRow kLogo[] = {
    {" ┌──┐ ┌─── ┌─── ┬    ─┬─ ┬   ┬ "_cp437, "║@▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒*▒▒▒▒▒▒▒▒@║"_cp437},
    {" │  │ │    │    │     │  └┐ ┌┘ "_cp437, "║}█████ ██████████████████ ████}║"_cp437},
    {" ├─┬┘ ├──  ├──  │     │   └┬┘  "_cp437, "║}█████ ▀████████████████▀ ████}║"_cp437},
    {" │ └┐ │    │    │     │   ┌┴┐  "_cp437, "║}█████▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄████}║"_cp437},
    {" │  │ │    │    │     │  ┌┘ └┐ "_cp437, "║@▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒@║"_cp437},
    {" ┴  ┴ └─── └─── └─── ─┴─ ┴   ┴"_cp437, "╚═════════════════════════════╝"_cp437},
};

// DrawBox takes its eleven numbers by position and they share one type, so the named locals are
// what makes a swapped pair visible.
void DrawFrame() {
  int16_t top = 1, left = 1, bottom = 22, right = 75, style = 2, borderFg = 7, borderBg = 0,
          fillFg = 0, fillBg = 0, fillChar = 0, shadow = 1;
  std::string title;
  lintel::DrawBox(top, left, bottom, right, style, borderFg, borderBg, fillFg, fillBg, fillChar,
                  shadow, title);
}

}  // namespace

void DrawBanner() {
  lintel::ClearScreen();
  DrawFrame();
  // Row 3 anchors the rest: the version strip falls on row 5, the reel's top edge on 6, the six
  // logo rows on 7 to 12 and the closing strip on 13.
  Print("", 1, 0, {.row = 3, .lineEnd = 1, .centre = 1});
  lintel::NewLines(1);
  Print("                        Ver 4.0                              ", 1, 3,
        {.lineEnd = 1, .centre = 1});
  Print(std::string("     ` ") + std::string("`             ╔═════════════════════════════╗"_cp437),
        1, 0, {.lineEnd = 1, .centre = 1});
  const size_t last = std::size(kLogo) - 1;
  for (size_t i = 0; i < std::size(kLogo); ++i) {
    // The last row is passed with background 8, which the output turns into 0.
    Print(std::string(kLogo[i].name) + std::string(kLogo[i].reel), 1, i == last ? 8 : 0,
          {.lineEnd = 1, .centre = 1});
  }
  Print(std::string(43, ' '), 1, 3, {.lineEnd = 1, .centre = 1});
}

void ClearMenuArea() {
  // Centred on 80 columns, 55 blanks start at (80 - 55) / 2 = 12, inside the frame; the loop's
  // seven rows follow row 14.
  const std::string blanks(55, ' ');
  Print(blanks, 0, 0, {.row = 14, .lineEnd = 1, .centre = 1});
  for (int i = 0; i < 7; ++i) Print(blanks, 0, 0, {.lineEnd = 1, .centre = 1});
}

}  // namespace reelix
