// DOOR32.SYS comm type 0 is a local call: the sysop's own terminal, drawn
// through ncurses in a tmux pane of 80 x 25, whatever handle line 2 holds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/tmux_pane.h"

namespace e2e {
namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

TEST(Door32LocalCallE2e, CommTypeZeroIsALocalCallOnTheSysopsTerminal) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  DoorDirectory door;
  // Handle 9 is not open: a local call opens no line at all.
  door.Write("DOOR32.SYS", "0\n9\n0\nDemo BBS 1.0\n1\nSam Sysop\nSam\n100\n45\n1\n1\n");
  door.SetLine("reelix.cfg", 1, "DOOR32.SYS");
  TmuxServer tmux;

  const std::string fifo = door.Beside("pane.fifo").string();
  const std::string status = door.Beside("status").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int paneOutput = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(paneOutput, 0);
  // The door starts on the first ENTER, once the pane's output is copied.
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
           Has(rows[23], "Sam Sysop");
  });
  ASSERT_TRUE(drawn) << pane.screen;
  EXPECT_TRUE(Has(Rows(pane.screen)[23], "(LOCAL) Sam Sysop")) << pane.screen;
  EXPECT_TRUE(Has(pane.screen, "(4) Exit Door?")) << pane.screen;

  ASSERT_TRUE(tmux.Run({"send-keys", "-t", "door", "4"}));
  ASSERT_TRUE(pane.AwaitCondition([&] { return std::filesystem::exists(status); }))
      << "the door did not end:\n" << pane.screen;
  EXPECT_TRUE(Has(pane.screen, "Thank you for using Reelix")) << pane.screen;
  ASSERT_TRUE(tmux.Run({"send-keys", "-t", "door", "Enter"}));
  EXPECT_TRUE(pane.AwaitEnd());
  close(paneOutput);
  std::ifstream exitStatus(status);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(exitStatus), {}), "0\n");
  EXPECT_EQ(door.Read("DOOR32.SYS").substr(0, 6), "0\r\n9\r\n") << "written back";
}

}  // namespace
}  // namespace e2e
