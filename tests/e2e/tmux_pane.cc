#include "e2e/tmux_pane.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "e2e/door_run.h"

namespace e2e {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

bool TmuxInstalled() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxServer::TmuxServer() : socket_("reelix-e2e-" + std::to_string(getpid())) {}
TmuxServer::~TmuxServer() { Run({"kill-server"}); }

std::optional<std::string> TmuxServer::Run(const std::vector<std::string>& args) const {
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

void PaneWatch::Capture() {
  if (auto captured = tmux_.Run({"capture-pane", "-p", "-t", pane_})) screen = *captured;
}

bool PaneWatch::Await(const std::function<bool(const std::string&)>& shown) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (true) {
    Capture();
    if (shown(screen)) return true;
    if (!Changed(deadline)) return false;
  }
}

bool PaneWatch::AwaitEnd() {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (Changed(deadline)) {
  }
  return ended_;
}

bool PaneWatch::AwaitCondition(const std::function<bool()>& done) {
  constexpr auto kLookEvery = std::chrono::milliseconds(50);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    Changed(std::min(deadline, Clock::now() + kLookEvery));
  }
  Capture();
  return true;
}

bool PaneWatch::Changed(Clock::time_point deadline) {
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

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

}  // namespace e2e
