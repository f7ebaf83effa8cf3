// A local call on the sysop's own terminal: the door runs in a tmux pane and
// the pane must show what the sysop sees, drawn through ncurses, in any
// locale and size of terminal; a terminal that cannot carry the console is
// said so on standard error, which here is a file and not the caller's line.
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_in_pane.h"
#include "e2e/tmux_pane.h"

namespace e2e {
namespace {

TEST(LocalCallE2e, ShowsBannerMenuAndStatusRowsOnTheSysopsTerminal) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  DoorInPane door;
  ASSERT_TRUE(door.Start(80, 25, "export LC_ALL=C.UTF-8"));
  const bool drawn = door.AwaitMenu();
  const std::string& screen = door.screen();
  ASSERT_TRUE(drawn) << screen;
  const std::vector<std::string> rows = Rows(screen);
  EXPECT_TRUE(Has(rows[0], "╔")) << screen;
  EXPECT_TRUE(Has(screen, "█")) << screen;
  EXPECT_TRUE(Has(screen, "▒")) << screen;
  for (const char* choice : {"(1) Help With Reelix V4.0?", "(2) View Files Stored On Tape?",
                             "(3) Restore File For Download?", "(4) Exit Door?"}) {
    EXPECT_TRUE(Has(screen, choice)) << choice << "\n" << screen;
  }
  // The status rows: caller, rate and door above; the caller's counts below.
  EXPECT_TRUE(Has(rows[23], "(LOCAL) SAM SYSOP")) << rows[23];
  EXPECT_TRUE(Has(rows[23], "Reelix V4.0")) << rows[23];
  EXPECT_TRUE(Has(rows[24], "Sec(0)=110")) << rows[24];
  EXPECT_TRUE(Has(rows[24], "Times On=42")) << rows[24];
  EXPECT_FALSE(Has(screen, "not shown")) << "the console fits: " << screen;

  ASSERT_TRUE(door.Exit()) << "the door did not end:\n" << door.screen();
  // The goodbye was drawn, and leaving the screen did not wipe it.
  EXPECT_TRUE(Has(door.screen(), "Thank you for using Reelix")) << door.screen();
  EXPECT_TRUE(Has(door.screen(), "Please wait while Demo BBS reloads.")) << door.screen();
  EXPECT_EQ(door.Close(), "0\n");
  EXPECT_EQ(door.Errors(), "");
}

// Where the console is drawn, the sysop's keys act: on a local call with the
// console named stdio, and beside a caller on a serial device named by
// LINTEL_COM1, where the door's own terminal is the sysop's unnamed.
TEST(LocalCallE2e, TheConsoleTakesTheSysopsKeysWhereItIsDrawn) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  int callerMaster = -1, callerSlave = -1;
  char callerPath[256];
  ASSERT_EQ(openpty(&callerMaster, &callerSlave, callerPath, nullptr, nullptr), 0);
  struct Case {
    const char* name;
    bool remote;
    std::string settings;
  };
  const Case cases[] = {
      {"a local call, LINTEL_CONSOLE=stdio", false, "export LC_ALL=C.UTF-8"},
      {"a caller on a device named", true,
       std::string("export LC_ALL=C.UTF-8; unset LINTEL_CONSOLE; export LINTEL_COM1=") + callerPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorInPane door;
    if (c.remote) MakeRemoteCall(door.directory());
    const std::string minutesBefore = CrLfLines(door.directory().Read("DOOR.SYS")).at(18);
    ASSERT_TRUE(door.Start(80, 25, c.settings));
    ASSERT_TRUE(door.AwaitMenu()) << door.screen();
    ASSERT_TRUE(door.pane().AwaitRowChangedBy(24, [&] { return door.Keys("Up"); }))
        << door.screen();
    ASSERT_TRUE(door.Exit()) << "the door did not end:\n" << door.screen();
    EXPECT_EQ(door.Close(), "0\n");
    const int gained =
        std::stoi(CrLfLines(door.directory().Read("DOOR.SYS")).at(18)) - std::stoi(minutesBefore);
    EXPECT_TRUE(gained == 5 || gained == 4) << gained;
  }
  close(callerMaster);
  close(callerSlave);
}

// Outside a UTF-8 locale the boxes and blocks come from the terminal's own
// line-drawing set (double lines as single ones).
TEST(LocalCallE2e, DrawsBoxesAndBlocksOutsideAUtf8Locale) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* name;
    const char* settings;
  };
  const Case cases[] = {
      {"LANG=C", "unset LC_ALL LC_CTYPE; export LANG=C"},
      {"LANG names a locale this system lacks", "unset LC_ALL LC_CTYPE; export LANG=xx_XX.UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorInPane door;
    ASSERT_TRUE(door.Start(80, 25, c.settings));
    const bool drawn = door.AwaitMenu();
    const std::string& screen = door.screen();
    ASSERT_TRUE(drawn) << screen;
    const std::vector<std::string> rows = Rows(screen);
    EXPECT_TRUE(Has(rows[0], "┌──────")) << screen;
    EXPECT_TRUE(Has(rows[0], "┐")) << screen;
    EXPECT_TRUE(Has(rows[1], "│")) << screen;
    EXPECT_TRUE(Has(screen, "█")) << screen;
    EXPECT_TRUE(Has(screen, "▒")) << screen;
    EXPECT_TRUE(Has(rows[23], "(LOCAL) SAM SYSOP")) << rows[23];
    ASSERT_TRUE(door.Exit()) << "the door did not end:\n" << door.screen();
    EXPECT_EQ(door.Close(), "0\n");
  }
}

// A console named on a terminal that cannot carry it is no console: the
// sysop is told in one line why, and the call is served on that terminal as
// a caller sees it.
TEST(LocalCallE2e, ATerminalThatCannotCarryTheConsoleIsSaidSo) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* settings;
    const char* why;
  };
  const Case cases[] = {
      {"unset TERM", "TERM is not set"},
      {"export TERM=dumb", "TERM=dumb has no cursor addressing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    DoorInPane door;
    ASSERT_TRUE(door.Start(80, 25, std::string("export LC_ALL=C.UTF-8; ") + c.settings));
    const std::string told = std::string("Lintel: the local console is headless: ") + c.why + "\n";
    EXPECT_TRUE(door.pane().AwaitCondition([&] { return door.Errors() == told; }))
        << door.Errors();
    ASSERT_TRUE(door.pane().Await(MenuShown)) << door.screen();
    EXPECT_FALSE(Has(door.screen(), "SAM SYSOP")) << "no status rows: " << door.screen();
    ASSERT_TRUE(door.Exit()) << "the door did not end:\n" << door.screen();
    EXPECT_TRUE(Has(door.screen(), "Thank you for using Reelix")) << door.screen();
    EXPECT_EQ(door.Close(), "0\n");
  }
}

// In place of the rows and columns it cannot show, the terminal shows one
// line saying so; the rest of the console is drawn as in a large enough one,
// and the line stays in the frame left after the door (which the shell's
// next line may scroll).
TEST(LocalCallE2e, ATerminalTooSmallSaysWhatItCuts) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    int columns, rows;
    size_t noticeRow;
    const char* notice;
    size_t lowRow;  // a row near the notice, and what the console draws there
    const char* lowText;
  };
  const Case cases[] = {
      {80, 24, 23, "This terminal is 80 x 24, the console 80 x 25: rows 24-25 not shown",
       21, "╚════"},
      {70, 30, 25, "This terminal is 70 x 30, the console 80 x 25: columns 71-80 not shown",
       24, "Sec(0)=110"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    DoorInPane door;
    ASSERT_TRUE(door.Start(c.columns, c.rows, "export LC_ALL=C.UTF-8"));
    // The status rows are drawn after the menu.
    auto drawnToTheNotice = [&](const std::string& screen) {
      std::vector<std::string> rows = Rows(screen);
      return MenuShown(screen) && rows.size() > c.noticeRow && Has(rows[c.noticeRow], c.notice) &&
             Has(rows[c.lowRow], c.lowText);
    };
    ASSERT_TRUE(door.pane().Await(drawnToTheNotice)) << door.screen();
    EXPECT_TRUE(Has(Rows(door.screen())[0], "╔")) << door.screen();
    ASSERT_TRUE(door.Exit()) << "the door did not end:\n" << door.screen();
    EXPECT_TRUE(Has(door.screen(), c.notice)) << door.screen();
    EXPECT_EQ(door.Close(), "0\n");
  }
}

}  // namespace
}  // namespace e2e
