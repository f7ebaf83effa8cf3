// A terminal of the sysop's own: a tmux pane to name as the door's console,
// whose program reads nothing, so every key typed there goes to the door, or
// one running a command of the sysop's; its output followed through a FIFO.
#pragma once

#include <optional>
#include <string>

#include "e2e/door_directory.h"
#include "e2e/tmux_pane.h"

namespace e2e {

class SysopPane {
 public:
  // The FIFO goes beside the door's directory; command is the pane's
  // program, a shell command line.
  explicit SysopPane(const DoorDirectory& door, const std::string& command = "sleep 600");
  ~SysopPane();
  SysopPane(const SysopPane&) = delete;
  SysopPane& operator=(const SysopPane&) = delete;

  // The pane's terminal, empty when the pane could not be made.
  const std::string& terminal() const { return terminal_; }
  PaneWatch& watch() { return *watch_; }
  bool Keys(const std::string& keys) { return tmux_.Run({"send-keys", "-t", "sysop", keys}).has_value(); }

 private:
  TmuxServer tmux_;
  int output_ = -1;
  std::string terminal_;
  std::optional<PaneWatch> watch_;
};

}  // namespace e2e
