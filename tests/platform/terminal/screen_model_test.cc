#include "platform/terminal/screen_model.h"

#include <gtest/gtest.h>

#include "platform/terminal/cp437.h"

namespace lintel {
namespace {

TEST(ScreenModelTest, WritesInColourAndScrollsTheWindowOnly) {
  ScreenModel screen;
  screen.SetWindow(1, 23);
  screen.Locate(24, 1);
  screen.Write("status");
  screen.SetColor(14, 1);
  screen.Locate(23, 78);
  screen.Write("abcd");  // wraps past column 80 and scrolls rows 1-23
  EXPECT_EQ(screen.RowText(22).substr(77), "abc");
  EXPECT_EQ(screen.RowText(23).substr(0, 1), "d");
  EXPECT_EQ(screen.At(23, 1).attr, 0x1E);
  EXPECT_EQ(screen.RowText(24).substr(0, 6), "status");
}

TEST(ScreenModelTest, CursorLeftAndBlinkingColour) {
  ScreenModel screen;
  screen.Locate(5, 10);
  screen.SetColor(29, 0);
  screen.Write("ab\x1d x");
  EXPECT_EQ(screen.RowText(5).substr(9, 3), "a x");
  EXPECT_EQ(screen.At(5, 10).attr, 0x8D);
}

TEST(ScreenModelTest, LiteralsConvertToCodePage437) {
  EXPECT_EQ("╔═╗█"_cp437, "\xC9\xCD\xBB\xDB");
  EXPECT_EQ(Cp437ToUtf8("\xC9\x18"), "╔↑");
}

}  // namespace
}  // namespace lintel
