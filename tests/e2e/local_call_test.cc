// A local call on the sysop's own terminal: the door runs in a tmux pane of
// 80 x 25 and the pane must show what the sysop sees, drawn through ncurses.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/door_directory.h"
#include "e2e/door_run.h"
#include "e2e/tmux_pane.h"

namespace e2e {
namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(LocalCallE2e, ShowsBannerMenuAndStatusRowsOnTheSysopsTerminal) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  DoorDirectory door;  // the sample DOOR.SYS is a local call
  TmuxServer tmux;

  // The pane's output is copied into a FIFO, so the test wakes when the
  // pane changes and sees the end of the pane as the FIFO's end.
  const std::string fifo = door.Beside("pane.fifo").string();
  const std::string status = door.Beside("status").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int paneOutput = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(paneOutput, 0);
  // The door starts only after the copy is in place: on the first ENTER. The
  // pane stays until a second ENTER, so the screen the door left is seen.
  const std::string command = "read gate; " + Quoted(REELIX_BINARY) + " reelix.cfg; echo $? > " +
                              Quoted(status) + "; read end";
  ASSERT_TRUE(tmux.Run({"new-session", "-d", "-x", "80", "-y", "25", "-s", "door", "-c",
                        door.path().string(), "-e", "LC_ALL=C.UTF-8", command}));
  ASSERT_TRUE(tmux.Run({"pipe-pane", "-t", "door", "-O", "cat >> " + Quoted(fifo)}));
  ASSERT_TRUE(tmux.Run({"send-keys", "-t", "door", "Enter"}));

  PaneWatch pane{tmux, "door", paneOutput};
  const bool drawn = pane.Await([](const std::string& screen) {
    std::vector<std::string> rows = Rows(screen);
    return rows.size() >= 25 && Has(screen, "Enter The Number Of Your Choice?") &&
           Has(rows[23], "SAM SYSOP");
  });
  const std::string& screen = pane.screen;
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

  ASSERT_TRUE(tmux.Run({"send-keys", "-t", "door", "4"}));
  ASSERT_TRUE(pane.AwaitCondition([&] { return std::filesystem::exists(status); }))
      << "the door did not end:\n" << screen;
  // The goodbye was drawn, and leaving the screen did not wipe it.
  EXPECT_TRUE(Has(pane.screen, "Thank you for using Reelix")) << pane.screen;
  EXPECT_TRUE(Has(pane.screen, "Please wait while Demo BBS reloads.")) << pane.screen;
  ASSERT_TRUE(tmux.Run({"send-keys", "-t", "door", "Enter"}));
  EXPECT_TRUE(pane.AwaitEnd());
  close(paneOutput);
  std::ifstream exitStatus(status);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(exitStatus), {}), "0\n");
}

}  // namespace
}  // namespace e2e
