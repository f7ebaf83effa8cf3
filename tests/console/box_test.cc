/*
 * Draws boxes and checks them twice over: in the byte stream sent to the caller and cell by cell
 * in the local screen model. The tests go through the frame and its title, the shadow that
 * recolours what lies beside and below the box, and the filling of the interior. The shadow
 * depends on what the local screen already shows, so tests that draw more than once start again
 * from a blank model.
 */
#include "lintel/console/box.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/terminal/cp437.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

struct Box {
  int16_t top, left, bottom, right, style, borderFg, borderBg, fillFg = 0, fillBg = 0,
      fillChar = 0, shadow = 0;
  std::string title;
  void Draw() {
    // The members are passed as variables, not as copies, because DrawBox writes a corrected
    // colour back: borderFg given as 7 reads 15 after the call.
    DrawBox(top, left, bottom, right, style, borderFg, borderBg, fillFg, fillBg, fillChar, shadow,
            title);
  }
};

class BoxTest : public FakePlatformTest {
 protected:
  BoxTest() {
    callerRecord.statusLineOn = true;
    callerRecord.ansiGraphics = true;
    consoleState.ansiDetected = true;
    SerialOpen(1, 0, 8, 0, 0, 2);
  }

  static std::string Repeat(std::string_view piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += piece;
    return text;
  }

  // The views may point into temporaries such as the result of Repeat. Those live until the end of
  // the calling expression, so the pieces are copied into a string of their own here.
  static std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) text += piece;
    return text;
  }
};

TEST_F(BoxTest, BannerFrameCentresTheTitleWithTheOddColumnOnTheRight) {
  Box box{1, 1, 22, 75, 2, 7, 0, 0, 0, 0, 1, "REELIX"};
  box.Draw();

  // The frame has 73 columns between its corners and the title with its brackets takes 10, which
  // leaves 63: 31 on the left and 32 on the right. Corner, bars and title fill columns 1 to 42, so
  // the second part starts at column 43.
  const std::string left = Join({"╔"_cp437, Repeat("═"_cp437, 31), "╡ REELIX ╞"_cp437});
  const std::string right = Join({Repeat("═"_cp437, 32), "╗"_cp437});
  const std::string white = "\x1b[1;37;40m";
  EXPECT_EQ(serial.sent.find("\x1b[1;1f" + white + left + "\x1b[1;43f" + white + right), 0u);
  const ScreenModel& screen = LocalScreen();
  EXPECT_EQ(screen.RowText(1).substr(0, 75), left + right);
  EXPECT_EQ(screen.RowText(22).substr(0, 75),
            Join({"╚"_cp437, Repeat("═"_cp437, 73), "╝"_cp437}));
  for (int row = 2; row <= 21; ++row) {
    // 186 is the double vertical bar in code page 437.
    EXPECT_EQ(screen.At(row, 1).ch, 186) << row;
    EXPECT_EQ(screen.At(row, 75).ch, 186) << row;
    EXPECT_EQ(screen.At(row, 2).ch, ' ') << row;
  }
  // Colour 7 is corrected to 15, and the correction reaches the caller's variable.
  EXPECT_EQ(box.borderFg, 15);
  EXPECT_EQ(screen.At(1, 1).attr, 15);
  // The shadow over blank 7-on-0 cells is dark grey: right of rows 2 to 22,
  // and row 23 from column 3 to 77.
  for (int row = 2; row <= 22; ++row) {
    EXPECT_EQ(screen.At(row, 76).attr, 8) << row;
    EXPECT_EQ(screen.At(row, 77).attr, 8) << row;
  }
  // The shadow starts one row below the top and two columns right of the left edge, so these
  // corner cells keep their colour.
  EXPECT_EQ(screen.At(1, 76).attr, 7);
  EXPECT_EQ(screen.At(23, 2).attr, 7);
  for (int column = 3; column <= 77; ++column) EXPECT_EQ(screen.At(23, column).attr, 8) << column;
  EXPECT_EQ(screen.At(23, 78).attr, 7);
}

struct ShadeCase {
  uint8_t attr;          // of the cell under the strip's last column
  std::string expected;  // colour sequence the caller gets
  uint8_t localAttr;
};

TEST_F(BoxTest, ShadowColourIsReadBackFromTheLocalScreen) {
  // A foreground above 8 loses 8: 12 becomes 4, and 0x1E, whose foreground is 14, becomes 6. A
  // foreground of 8 or less gives dark grey, 8.
  const ShadeCase cases[] = {
      {15, "[1;37;40m", 15},    // 7, shown as 15 like every 7
      {12, "[0;31;40m", 4},     {9, "[0;34;40m", 1},
      {8, "[1;30;40m", 8},      {7, "[1;30;40m", 8},
      {0, "[1;30;40m", 8},      {0x1E, "[0;33;40m", 6},  // the background is not read
  };
  for (const ShadeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attr));
    LocalScreen() = ScreenModel{};
    serial.TakeSent();
    // The right edge is column 5, so the shadow covers columns 6 and 7. A has colour 15 in every
    // case, yet both cells take the shade worked out from B.
    LocalScreen().Put(3, 6, 'A', 15);
    LocalScreen().Put(3, 7, 'B', c.attr);

    Box{2, 2, 4, 5, 1, 15, 0, 0, 0, 0, 1, ""}.Draw();

    EXPECT_NE(serial.sent.find("\x1b[3;6f\x1b" + c.expected + "AB"), std::string::npos);
    EXPECT_EQ(LocalScreen().At(3, 6).ch, 'A');
    EXPECT_EQ(LocalScreen().At(3, 6).attr, c.localAttr);
    EXPECT_EQ(LocalScreen().At(3, 7).attr, c.localAttr);
  }
}

TEST_F(BoxTest, BoxAtColumn80HasNoRightShadowAndItsBottomStripStopsAt80) {
  Box{2, 70, 5, 80, 1, 15, 0, 0, 0, 0, 1, ""}.Draw();

  const std::string& sent = serial.sent;
  for (const char* rightEdge : {"\x1b[3;80f", "\x1b[4;80f"}) {
    SCOPED_TRACE(Visible(rightEdge));
    // The border sends this position once; a shadow there would send it a second time.
    size_t first = sent.find(rightEdge);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(sent.find(rightEdge, first + 1), std::string::npos);  // the border only
  }
  // The strip lies in row 6, below the bottom edge, and starts two columns right of column 70.
  // From 72 to 80 it has 9 cells.
  EXPECT_NE(sent.find("\x1b[6;72f\x1b[1;30;40m" + std::string(9, ' ')), std::string::npos);
  EXPECT_EQ(LocalScreen().At(6, 71).attr, 7);
  EXPECT_EQ(LocalScreen().At(6, 72).attr, 8);
  EXPECT_EQ(LocalScreen().At(6, 80).attr, 8);
}

TEST_F(BoxTest, UnknownStyleDrawsAFrameOfBlanksInTheBorderColours) {
  for (int16_t style : {0, 5}) {
    SCOPED_TRACE(style);
    LocalScreen() = ScreenModel{};
    Box{1, 1, 3, 12, style, 14, 1, 0, 0, 0, 0, "AB"}.Draw();

    const ScreenModel& screen = LocalScreen();
    EXPECT_EQ(screen.RowText(1).substr(0, 12), "     AB     ");
    // Column 6 holds the A of the title, so border and title share the attribute 1 * 16 + 14 =
    // 0x1E.
    for (int column : {1, 6, 12}) EXPECT_EQ(screen.At(1, column).attr, 0x1E) << column;
    EXPECT_EQ(screen.At(2, 1).attr, 0x1E);
    EXPECT_EQ(screen.At(2, 12).attr, 0x1E);
    EXPECT_EQ(screen.At(3, 5).attr, 0x1E);
    EXPECT_EQ(screen.At(2, 2).attr, 7);  // the interior is not touched
  }
}

struct FillCase {
  const char* name;
  int16_t fillFg, fillBg;
  // colourAfter is the attribute the local screen is left with for whatever is printed next.
  uint8_t interiorCh, interiorAttr, colourAfter;
};

TEST_F(BoxTest, InteriorIsFilledOnlyWhenAFillColourIsSet) {
  const FillCase cases[] = {
      {"no fill colour: untouched, local colour left as DoorPrint leaves it", 0, 0, ' ', 7, 15},
      {"yellow on blue: filled, local colour left at the fill colours", 14, 1, '#', 0x1E, 0x1E},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    LocalScreen() = ScreenModel{};
    Box{2, 2, 5, 10, 1, 15, 0, c.fillFg, c.fillBg, '#', 0, ""}.Draw();

    const ScreenModel& screen = LocalScreen();
    // The interior is rows 3 and 4, columns 3 to 9; its four corners stand for the whole area.
    for (int row : {3, 4}) {
      for (int column : {3, 9}) {
        EXPECT_EQ(screen.At(row, column).ch, c.interiorCh) << row << "," << column;
        EXPECT_EQ(screen.At(row, column).attr, c.interiorAttr) << row << "," << column;
      }
    }
    EXPECT_EQ(screen.attribute(), c.colourAfter);
  }
}

}  // namespace
}  // namespace lintel
