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

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A tmux server of the test's own, on its own socket, ended with the value.
class TmuxServer {
 public:
  TmuxServer() : socket_("reelix-e2e-" + std::to_string(getpid())) {}
  ~TmuxServer() { Run({"kill-server"}); }

  // Runs one tmux command against this server; its output, or nothing when
  // tmux failed.
  std::optional<std::string> Run(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(out[0]);
      close(out[1]);
      execvp("tmux", pointers.data());
      _exit(127);
    }
    close(out[1]);
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) != 0;) {
      if (n > 0) text.append(chunk, n);
      else if (errno != EINTR) break;
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
  }

 private:
  std::string socket_;
};

// Follows one pane through the FIFO its output is copied to: each wait
// wakes when the pane has changed, and the FIFO ends when the pane does.
class PaneWatch {
 public:
  PaneWatch(const TmuxServer& tmux, int output) : tmux_(tmux), output_(output) {}

  std::string screen;  // the last capture

  // Until shown(screen) holds; false at the deadline or the pane's end.
  bool Await(const std::function<bool(const std::string&)>& shown) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (true) {
      if (auto captured = tmux_.Run({"capture-pane", "-p", "-t", "door"})) screen = *captured;
      if (shown(screen)) return true;
      if (!Changed(deadline)) return false;
    }
  }

  // Until the pane ends; false at the deadline.
  bool AwaitEnd() {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Changed(deadline)) {
    }
    return ended_;
  }

 private:
  const TmuxServer& tmux_;
  int output_;
  bool ended_ = false;

  // Waits for pane output; false at the deadline or the end.
  bool Changed(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{output_, POLLIN, 0};
    if (ended_ || left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      return false;
    }
    char chunk[4096];
    ssize_t n = read(output_, chunk, sizeof chunk);
    ended_ = n == 0;
    return !ended_;
  }
};

bool TmuxInstalled() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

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
  // The door starts only after the copy is in place: on the first ENTER.
  const std::string command = "read gate; " + Quoted(REELIX_BINARY) + " reelix.cfg; echo $? > " +
                              Quoted(status);
  ASSERT_TRUE(tmux.Run({"new-session", "-d", "-x", "80", "-y", "25", "-s", "door", "-c",
                        door.path().string(), "-e", "LC_ALL=C.UTF-8", command}));
  ASSERT_TRUE(tmux.Run({"pipe-pane", "-t", "door", "-O", "cat >> " + Quoted(fifo)}));
  ASSERT_TRUE(tmux.Run({"send-keys", "-t", "door", "Enter"}));

  PaneWatch pane{tmux, paneOutput};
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
  EXPECT_TRUE(pane.AwaitEnd()) << "the door did not end:\n" << screen;
  close(paneOutput);
  std::ifstream exitStatus(status);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(exitStatus), {}), "0\n");
}

}  // namespace
}  // namespace e2e
