/*
 * Drives a tmux server through its command line and turns what a pane shows into text a test can
 * compare. Run forks one tmux client per command and collects its output; Capture passes a pane's
 * contents through AsShown into screen. The waits share Changed, which sleeps on the pane's output
 * descriptor and drops the bytes it reads, since they only signal that the pane has moved on. Once
 * that descriptor reaches its end, ended_ stays set and Changed returns at once.
 */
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

// The VT100 line-drawing pieces (terminfo's acsc letters) the door uses.
const char* LineDrawingGlyph(char piece) {
  switch (piece) {
    case 'l': return "┌";
    case 'k': return "┐";
    case 'm': return "└";
    case 'j': return "┘";
    case 't': return "├";
    case 'u': return "┤";
    case 'v': return "┴";
    case 'w': return "┬";
    case 'n': return "┼";
    case 'q': return "─";
    case 'x': return "│";
    case '0': return "█";
    case 'a': return "▒";
    case 'h': return "░";
    case 'f': return "°";
    case 'g': return "±";
    default: return nullptr;
  }
}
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
  // The parent must give up its own write end, or the read below would never see end of file after
  // tmux exits.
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
  // A failed exec ends the child with 127, so a missing tmux comes back as nothing, just like a
  // command tmux refused.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

void PaneWatch::Capture() {
  if (auto captured = tmux_.Run({"capture-pane", "-p", "-e", "-t", pane_})) {
    screen = AsShown(*captured);
  }
}

bool PaneWatch::AwaitRowChangedBy(size_t row, const std::function<bool()>& act) {
  std::vector<std::string> rows = Rows(screen);
  // Taken from the last capture, before act runs; a row beyond the screen counts as empty.
  const std::string before = row < rows.size() ? rows[row] : "";
  return act() && Await([&](const std::string& now) {
    std::vector<std::string> shown = Rows(now);
    return shown.size() > row && shown[row] != before;
  });
}

bool PaneWatch::Await(const std::function<bool(const std::string&)>& shown) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (true) {
    // Look before waiting: a screen that already fits may bring no further output to wake on.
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
    // The result is ignored: done may depend on something other than the pane, so it is asked
    // again after 50 ms even without output.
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
  // Zero bytes means the FIFO has no writer left; output beyond one chunk stays readable and wakes
  // the next call at once.
  ended_ = n == 0;
  return !ended_;
}

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}


std::string AsShown(const std::string& escaped) {
  std::string shown;
  bool lineDrawing = false;
  for (size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (c == '\x1b') {
      // A control sequence (colours): ESC [, parameters, one final byte.
      if (i + 1 < escaped.size() && escaped[i + 1] == '[') {
        // For ESC [ 3 1 m this starts at 3 and stops on m, which the outer loop's ++i then steps
        // past.
        i += 2;
        while (i < escaped.size() && !(escaped[i] >= 0x40 && escaped[i] <= 0x7E)) ++i;
      } else {
        ++i;
      }
    } else if (c == '\x0e' || c == '\x0f') {
      lineDrawing = c == '\x0e';
    } else if (const char* glyph = lineDrawing ? LineDrawingGlyph(c) : nullptr) {
      shown += glyph;
    } else {
      // A letter without a glyph is kept as it is, even while line drawing is on.
      shown += c;
    }
  }
  return shown;
}

}  // namespace e2e
