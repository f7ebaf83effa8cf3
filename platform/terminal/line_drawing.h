// The terminal's own line-drawing set as the stand-in for code page 437
// glyphs that a terminal outside a UTF-8 locale cannot show: each box,
// block and symbol glyph to the nearest of the VT100 alternate characters
// that terminfo maps for every terminal (double lines become single ones).
#pragma once

namespace lintel {

// The VT100 alternate-character code ('l' the upper left corner, 'q' the
// horizontal line, '0' the solid block, ...) nearest to glyph; 0 when none
// is near enough.
char LineDrawingCode(char32_t glyph);

}  // namespace lintel
