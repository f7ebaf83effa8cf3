// The door on the sysop's own terminal, named as the console there
// (LINTEL_CONSOLE=stdio): a tmux pane of its own, in a door directory that
// the test may change before the door starts (the sample DOOR.SYS is a local
// call). The pane's output is copied into a FIFO, so each
// wait wakes when the pane changes and sees the end of the pane as the FIFO's
// end.
#pragma once

#include <optional>
#include <string>

#include "e2e/door_directory.h"
#include "e2e/tmux_pane.h"

namespace e2e {

// Whether the screen shows the main menu's prompt.
bool MenuShown(const std::string& screen);

class DoorInPane {
 public:
  // A door left waiting for keys it cannot get (a headless console) is killed.
  ~DoorInPane();

  const DoorDirectory& directory() const { return door_; }

  // settings: shell commands run before the door (the locale, TERM). The
  // door starts only after the copy is in place, on the first ENTER; the
  // pane stays until a second ENTER, so the screen the door left is seen.
  bool Start(int columns, int rows, const std::string& settings);

  PaneWatch& pane() { return *pane_; }
  // Waits for the main menu with the status rows drawn in a 25-row pane.
  bool AwaitMenu();
  const std::string& screen() const { return pane_->screen; }
  // What the door wrote on standard error.
  std::string Errors() const;
  bool Keys(const std::string& keys);

  // Chooses Exit Door; false when the door did not end.
  bool Exit();
  // Closes the pane; the door's exit status.
  std::string Close();

 private:
  DoorDirectory door_;
  TmuxServer tmux_;
  std::string status_ = door_.Beside("status").string();
  std::string errors_ = door_.Beside("errors").string();
  std::string pid_ = door_.Beside("pid").string();
  int paneOutput_ = -1;
  std::optional<PaneWatch> pane_;
};

}  // namespace e2e
