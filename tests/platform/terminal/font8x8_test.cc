#include "platform/terminal/font8x8.h"

#include <gtest/gtest.h>

namespace lintel {
namespace {

TEST(Font8x8Test, SpaceAndCodesOutsideTheFontAreBlank) {
  for (int ch : {0, 10, 31, 32, 128, 200, 219, 255}) {
    SCOPED_TRACE(ch);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(FontRow(static_cast<uint8_t>(ch), r), 0);
  }
}

TEST(Font8x8Test, RowsOutsideTheGlyphAreBlank) {
  for (int r : {-1, 8, 100}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(FontRow('E', r), 0);
  }
}

// Letters drawn side by side must not touch, so no glyph may use the rightmost
// column; and every printable glyph must show something.
TEST(Font8x8Test, EveryPrintableGlyphIsVisibleAndLeavesTheRightColumnClear) {
  for (int ch = 33; ch <= 126; ++ch) {
    SCOPED_TRACE(ch);
    uint8_t any = 0;
    for (int r = 0; r < 8; ++r) {
      any |= FontRow(static_cast<uint8_t>(ch), r);
      EXPECT_EQ(FontRow(static_cast<uint8_t>(ch), r) & 0x01, 0) << "row " << r;
    }
    EXPECT_NE(any, 0);
  }
}

// 'E' leads the error banner; its shape also shows the table is not shifted,
// since its neighbours 'D' and 'F' share the left stroke but not the bars.
TEST(Font8x8Test, EIsAFullHeightStrokeWithThreeBars) {
  for (int r = 0; r < 7; ++r) {
    SCOPED_TRACE(r);
    uint8_t row = FontRow('E', r);
    EXPECT_TRUE(row & 0x80);
    bool bar = r == 0 || r == 3 || r == 6;
    EXPECT_EQ((row & 0x08) != 0, bar);  // reaches column 4
    if (!bar) {
      EXPECT_EQ(row & 0x3F, 0);  // the stroke alone
    }
  }
  EXPECT_EQ(FontRow('E', 7), 0);
}

}  // namespace
}  // namespace lintel
