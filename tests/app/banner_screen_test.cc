#include "app/banner_screen.h"

#include <gtest/gtest.h>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class BannerScreenTest : public FakePlatformTest {
 protected:
  BannerScreenTest() {
    callerRecord.statusLineOn = true;
    callerRecord.ansiGraphics = true;
    callerRecord.localMode = true;
    consoleState.ansiDetected = true;
  }
};

TEST_F(BannerScreenTest, LogoRowsStandWhereTheirWidthsPutThem) {
  reelix::DrawBanner();
  const ScreenModel& screen = LocalScreen();
  EXPECT_EQ(screen.At(1, 1).ch, 0xC9) << "double-line box corner";
  EXPECT_EQ(screen.At(5, 9).attr, 0x31) << "blue on cyan version bar from column 9";
  EXPECT_EQ(screen.At(6, 33).ch, 0xC9) << "52 characters from column 14, the markup pair not shown";
  for (int row = 7; row <= 11; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.At(row, 39).ch, 0xBA) << "reel's left side after the 31-column name";
    EXPECT_EQ(screen.At(row, 69).ch, 0xBA) << "64 characters from column 8";
  }
  EXPECT_EQ(screen.At(12, 39).ch, 0xC8) << "61 characters from column 9";
  EXPECT_EQ(screen.At(12, 69).ch, 0xBC);
  EXPECT_EQ(screen.At(8, 41).attr, 15) << "blocks in white";
  EXPECT_EQ(screen.At(7, 41).attr, 11) << "shading in light cyan";
  EXPECT_EQ(screen.At(13, 18).attr, 0x31) << "cyan bar from column 18";
  EXPECT_EQ(consoleState.cursorRow, 14);
}

TEST_F(BannerScreenTest, MenuAreaIsBlankedFromColumn12To66) {
  reelix::DrawBanner();
  reelix::ClearMenuArea();
  const ScreenModel& screen = LocalScreen();
  for (int row = 14; row <= 21; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.RowText(row).substr(11, 55), std::string(55, ' '));
  }
  EXPECT_EQ(consoleState.cursorRow, 22);
  EXPECT_EQ(consoleState.cursorColumn, 1);
}

}  // namespace
}  // namespace lintel
