/*
 * Follows the score bulletin from its text to the screen. ScoreBulletinText turns a list and a
 * title into lines with colour markup, WriteScoreBulletin stores that text for a score file, and
 * ShowScoreBulletin shows the stored bulletin to the caller and on the local screen. Expected
 * blanks are written as sums so that the column widths can be followed.
 */
#include "lintel/extras/score_bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/extras/top_ten.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

const std::string kIndent(16, ' ');
// 16 blanks and 48 rule characters leave 16 columns free in a row of 80, so the rule is centred.
const std::string kRule = kIndent + std::string(48, '\xC4') + "\r\n";

std::string Blanks(int n) { return std::string(n, ' '); }

TEST(ScoreBulletinTest, TitleRuleAndRankedLinesInColourMarkup) {
  // A row fills the 48 columns under the rule: 3 for the place, 2 blanks, 30 for the name, 2
  // blanks and 11 for the score. Ann Smith takes 9, hence 21 blanks, and 12345 takes 5, hence 6.
  // Titles are centred in 80: Top Ten takes 7, and (80 - 7) / 2 gives 36.
  const std::vector<ScoreEntry> list = {{12345, "Ann Smith"}, {-7, "J\x94rg"}};
  std::vector<ScoreEntry> ten;
  for (int i = 0; i < 10; ++i) ten.push_back({100 - i, "P"});
  const struct {
    const char* name;
    std::vector<ScoreEntry> list;
    std::string title;
    std::string text;
  } cases[] = {
      {"two entries", list, "Top Ten",
       Blanks(36) + "{Top Ten{\r\n" + kRule +
           kIndent + "@ 1.@  Ann Smith" + Blanks(21 + 2 + 6) + "12345\r\n" +
           kIndent + "@ 2.@  J\x94rg" + Blanks(26 + 2 + 9) + "-7\r\n"},
      {"an empty list", {}, "Scores",
       Blanks(37) + "{Scores{\r\n" + kRule + kIndent + "No scores yet.\r\n"},
      {"the title loses markup and control characters", {}, "@Best@\r\n",
       Blanks(38) + "{Best{\r\n" + kRule + kIndent + "No scores yet.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScoreBulletinText(c.list, c.title), c.text);
  }
  // Place 10 takes the rank column's three places.
  const std::string full = ScoreBulletinText(ten, "T");
  EXPECT_NE(full.find("\r\n" + kIndent + "@10.@  P "), std::string::npos);
}

class ScoreBulletinViewerTest : public FakePlatformTest {
 protected:
  ScoreBulletinViewerTest() {
    callerRecord.statusLineOn = true;
    callerRecord.ansiGraphics = true;
    consoleState.ansiDetected = true;
    SerialOpen(1, 0, 8, 0, 0, 2);
  }
};

TEST_F(ScoreBulletinViewerTest, TheBulletinIsWrittenFromTheListAndShownWithTheTextDisplay) {
  AddTopTenScore("scores", 900, "Ann");
  AddTopTenScore("scores", 450, "Bob");
  WriteScoreBulletin("scores", "TOPTEN.BUL", "Top Ten");
  EXPECT_EQ(ReadFile("TOPTEN.BUL"), ScoreBulletinText(ReadTopTen("scores"), "Top Ten"));

  serial.TakeSent();
  // Queued before the call, because the display waits for a key at its end.
  serial.Type("\r");  // the pause after the last page
  ShowScoreBulletin("TOPTEN.BUL");

  const std::string sent = serial.TakeSent();
  // The place in light cyan, the rest in white, on an ANSI terminal.
  EXPECT_NE(sent.find(kIndent + "\x1b[1;36;40m 1.\x1b[0m\x1b[1;37;40m  Ann"), std::string::npos)
      << Visible(sent);
  EXPECT_NE(sent.find("Press <"), std::string::npos) << "no pause at the end";
  const ScreenModel& screen = LocalScreen();
  // substr counts from 0 and At from 1, so offset 36 here is column 37 on the next line, the first
  // letter of the title.
  EXPECT_EQ(screen.RowText(1).substr(36, 7), "Top Ten");
  EXPECT_EQ(screen.At(1, 37).attr, 14);
  EXPECT_EQ(screen.RowText(3).substr(16, 48), " 1.  Ann" + Blanks(27 + 2 + 8) + "900");
  // Markup signs take no cell. The row begins at column 17 with the blank before the 1, so column
  // 18 is the digit and column 22 the A of Ann.
  EXPECT_EQ(screen.At(3, 18).attr, 11);
  EXPECT_EQ(screen.At(3, 22).attr, 15);
  EXPECT_EQ(screen.RowText(4).substr(16, 48), " 2.  Bob" + Blanks(27 + 2 + 8) + "450");
}

TEST_F(ScoreBulletinViewerTest, AMissingBulletinIsTheDisplaysFileNotFound) {
  ShowScoreBulletin("NONE.BUL");
  EXPECT_NE(serial.TakeSent().find("File not found!"), std::string::npos);
}

}  // namespace
}  // namespace lintel
