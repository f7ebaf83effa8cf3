#include "platform/terminal/line_drawing.h"

#include <gtest/gtest.h>

#include "platform/terminal/cp437.h"

namespace lintel {
namespace {

TEST(LineDrawingTest, BoxesAndBlocksGetTheNearestVt100Piece) {
  struct Case {
    char32_t glyph;
    char code;
  };
  const Case cases[] = {
      {U'╔', 'l'}, {U'┌', 'l'}, {U'╗', 'k'}, {U'╝', 'j'}, {U'╚', 'm'}, {U'═', 'q'},
      {U'║', 'x'}, {U'╬', 'n'}, {U'╡', 'u'}, {U'╞', 't'}, {U'┴', 'v'}, {U'┬', 'w'},
      {U'█', '0'}, {U'▄', '0'}, {U'▒', 'a'}, {U'░', 'h'}, {U'±', 'g'}, {U'°', 'f'},
      {U'A', 0},   {U'é', 0},   {U'☺', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.glyph));
    EXPECT_EQ(LineDrawingCode(c.glyph), c.code);
  }
}

// Every box piece of the code page (bytes B3-DA) has a stand-in, so no frame
// falls apart outside a UTF-8 locale.
TEST(LineDrawingTest, EveryBoxPieceOfTheCodePageHasOne) {
  for (int byte = 0xB3; byte <= 0xDA; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_NE(LineDrawingCode(kCp437Glyphs[byte]), 0);
  }
}

}  // namespace
}  // namespace lintel
