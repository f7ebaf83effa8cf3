#include "platform/terminal/line_drawing.h"

#include <array>
#include <utility>

namespace lintel {
namespace {

// Single, double and mixed lines share the VT100's single-line pieces.
constexpr std::array<std::pair<char32_t, char>, 65> kLineDrawing = {{
    {U'┌', 'l'}, {U'╔', 'l'}, {U'╒', 'l'}, {U'╓', 'l'},
    {U'┐', 'k'}, {U'╗', 'k'}, {U'╕', 'k'}, {U'╖', 'k'},
    {U'└', 'm'}, {U'╚', 'm'}, {U'╘', 'm'}, {U'╙', 'm'},
    {U'┘', 'j'}, {U'╝', 'j'}, {U'╛', 'j'}, {U'╜', 'j'},
    {U'├', 't'}, {U'╠', 't'}, {U'╞', 't'}, {U'╟', 't'},
    {U'┤', 'u'}, {U'╣', 'u'}, {U'╡', 'u'}, {U'╢', 'u'},
    {U'┴', 'v'}, {U'╩', 'v'}, {U'╧', 'v'}, {U'╨', 'v'},
    {U'┬', 'w'}, {U'╦', 'w'}, {U'╤', 'w'}, {U'╥', 'w'},
    {U'┼', 'n'}, {U'╬', 'n'}, {U'╪', 'n'}, {U'╫', 'n'},
    {U'─', 'q'}, {U'═', 'q'},
    {U'│', 'x'}, {U'║', 'x'},
    // Blocks: the half blocks keep their ink as a solid block rather than vanish.
    {U'█', '0'}, {U'▄', '0'}, {U'▀', '0'}, {U'▌', '0'}, {U'▐', '0'}, {U'■', '0'},
    {U'░', 'h'}, {U'▒', 'a'}, {U'▓', 'a'},
    // Symbols the VT100 set has.
    {U'°', 'f'}, {U'±', 'g'}, {U'∙', '~'}, {U'·', '~'}, {U'•', '~'},
    {U'≤', 'y'}, {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'}, {U'♦', '`'},
    {U'←', ','}, {U'→', '+'}, {U'↑', '-'}, {U'↓', '.'}, {U'►', '+'}, {U'◄', ','},
}};

}  // namespace

char LineDrawingCode(char32_t glyph) {
  for (const auto& [from, code] : kLineDrawing) {
    if (from == glyph) return code;
  }
  return 0;
}

}  // namespace lintel
