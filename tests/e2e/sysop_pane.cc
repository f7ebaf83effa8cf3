/*
 * Starts a detached 80 by 25 tmux session and has its pane's output copied into a FIFO that the
 * watch follows.
 */
#include "e2e/sysop_pane.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

SysopPane::SysopPane(const DoorDirectory& door, const std::string& command) {
  const std::string fifo = door.Beside("sysop-pane.fifo").string();
  if (mkfifo(fifo.c_str(), 0600) != 0) return;
  // Opened before tmux's cat exists: without O_NONBLOCK, opening the FIFO for reading would block
  // until a writer came.
  output_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (output_ < 0) return;
  watch_.emplace(tmux_, "sysop", output_);
  if (!tmux_.Run({"new-session", "-d", "-x", "80", "-y", "25", "-s", "sysop", command}) ||
      !tmux_.Run({"pipe-pane", "-t", "sysop", "-O", "cat >> '" + fifo + "'"})) {
    return;
  }
  std::optional<std::string> tty = tmux_.Run({"display-message", "-p", "-t", "sysop", "#{pane_tty}"});
  if (tty) terminal_ = tty->substr(0, tty->find('\n'));
}

SysopPane::~SysopPane() {
  if (output_ >= 0) close(output_);
}

}  // namespace e2e
