// The sysop's terminal: a renderer that draws the screen model and a keyboard
// that delivers keys as the PC keyboard gave them. NcursesConsole is the real
// one; HeadlessConsole keeps the model only and never has a key.
#pragma once

#include <string>

#include "platform/terminal/keys.h"
#include "platform/terminal/screen_model.h"

namespace lintel {

class LocalConsole {
 public:
  virtual ~LocalConsole() = default;
  // Brings the terminal up to date with the model and sounds pending bells.
  virtual void Present(ScreenModel& screen) = 0;
  // Reads keys the terminal has sent; empty when none is waiting.
  virtual DosKey ReadKey() = 0;
  // Descriptor to wait on for keys, -1 when there is none.
  virtual int InputFd() const = 0;
  // Gives the terminal to a child process (shell, batch) and takes it back.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Whether the screen is drawn on a terminal, where a sysop may read it.
  virtual bool Drawn() const = 0;
};

class HeadlessConsole : public LocalConsole {
 public:
  void Present(ScreenModel& screen) override;
  DosKey ReadKey() override { return {}; }
  int InputFd() const override { return -1; }
  void Suspend() override {}
  void Resume() override {}
  bool Drawn() const override { return false; }
};

}  // namespace lintel
