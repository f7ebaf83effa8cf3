// DOOR32.SYS comm type 0 is a local call: the sysop's own terminal, drawn
// through ncurses in a tmux pane of 80 x 25, whatever handle line 2 holds.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_in_pane.h"
#include "e2e/tmux_pane.h"

namespace e2e {
namespace {

TEST(Door32LocalCallE2e, CommTypeZeroIsALocalCallOnTheSysopsTerminal) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  DoorInPane door;
  // Handle 9 is not open: a local call opens no line at all.
  door.directory().Write("DOOR32.SYS", "0\n9\n0\nDemo BBS 1.0\n1\nSam Sysop\nSam\n100\n45\n1\n1\n");
  door.directory().SetLine("reelix.cfg", 1, "DOOR32.SYS");
  ASSERT_TRUE(door.Start(80, 25, "export LC_ALL=C.UTF-8"));

  const bool drawn = door.pane().Await([](const std::string& screen) {
    std::vector<std::string> rows = Rows(screen);
    return rows.size() >= 25 && MenuShown(screen) && Has(rows[23], "Sam Sysop");
  });
  ASSERT_TRUE(drawn) << door.screen();
  EXPECT_TRUE(Has(Rows(door.screen())[23], "(LOCAL) Sam Sysop")) << door.screen();
  EXPECT_TRUE(Has(door.screen(), "(4) Exit Door?")) << door.screen();

  ASSERT_TRUE(door.Exit()) << "the door did not end:\n" << door.screen();
  EXPECT_TRUE(Has(door.screen(), "Thank you for using Reelix")) << door.screen();
  EXPECT_EQ(door.Close(), "0\n");
  EXPECT_EQ(door.directory().Read("DOOR32.SYS").substr(0, 6), "0\r\n9\r\n") << "written back";
}

}  // namespace
}  // namespace e2e
