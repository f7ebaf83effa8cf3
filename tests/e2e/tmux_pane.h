// A tmux server of the test's own and a watch on one of its panes, for the
// checks that need a real terminal drawn by ncurses: the pane's screen is
// read with capture-pane as a sysop would see it (pieces of the terminal's
// line-drawing set shown as their glyphs), and each wait wakes when the
// pane's output changes.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

bool TmuxInstalled();

// A server on a socket of its own, ended with the value.
class TmuxServer {
 public:
  TmuxServer();
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // Runs one tmux command against this server; its output, or nothing when
  // tmux failed.
  std::optional<std::string> Run(const std::vector<std::string>& args) const;

 private:
  std::string socket_;
};

// Follows one pane through the FIFO its output is copied to (pipe-pane): each
// wait wakes when the pane has changed, and the FIFO ends when the pane does.
class PaneWatch {
 public:
  PaneWatch(const TmuxServer& tmux, std::string pane, int output)
      : tmux_(tmux), pane_(std::move(pane)), output_(output) {}

  std::string screen;  // the last capture, as shown

  // Until shown(screen) holds; false at the deadline or the pane's end.
  bool Await(const std::function<bool(const std::string&)>& shown);
  // Runs act (a key typed, say) and waits until row (from 0) of the last
  // capture shows something else; false when act failed or nothing changed.
  bool AwaitRowChangedBy(size_t row, const std::function<bool()>& act);
  // Until the pane ends; false at the deadline.
  bool AwaitEnd();
  // Until done() holds, looking at least every 50 ms; false at the deadline.
  bool AwaitCondition(const std::function<bool()>& done);

 private:
  const TmuxServer& tmux_;
  std::string pane_;
  int output_;
  bool ended_ = false;

  void Capture();
  // Waits for pane output; false at the deadline or the end.
  bool Changed(std::chrono::steady_clock::time_point deadline);
};

// The rows of a captured screen.
std::vector<std::string> Rows(const std::string& screen);

// A capture with its escape sequences (capture-pane -e) as the terminal shows
// it: without colours, and with the line-drawing set's pieces (between SO and
// SI) as the glyphs they draw.
std::string AsShown(const std::string& escaped);

}  // namespace e2e
