// The local console of a call as a sysop's console attached over the
// call's console socket sees it: a frame goes out when the screen model or
// the status rows changed since the last one (Present runs only as the door
// is about to wait, so bursts are one frame), and the keys come back as the
// PC keyboard gave them. It counts as the local keyboard.
#pragma once

#include <deque>
#include <string>

#include "platform/screen/console_protocol.h"
#include "platform/screen/local_console.h"

namespace lintel {

class AttachedConsole final : public LocalConsole {
 public:
  // Takes connection (non-blocking) and closes it at the end, telling the
  // console that the call has ended.
  AttachedConsole(int connection, std::string terminal);
  ~AttachedConsole() override;
  AttachedConsole(const AttachedConsole&) = delete;
  AttachedConsole& operator=(const AttachedConsole&) = delete;

  void Present(ScreenModel& screen) override;
  DosKey ReadKey() override;
  int InputFd() const override { return lost_ ? -1 : connection_; }
  // The shell runs at the console's own terminal: nothing to give up here.
  void Suspend() override {}
  void Resume() override {}
  bool Drawn() const override { return true; }

  // Asks the console to run the sysop's shell and waits, with nothing else
  // acted on, until it says the shell has ended or the connection is lost.
  void RunShell();
  // Whether the console has gone (detached, or its connection broke).
  bool Lost() const { return lost_; }
  const std::string& terminal() const { return terminal_; }

 private:
  void Send(const std::string& message);
  // Reads what has arrived; blocking: waits until something does.
  void Receive(bool blocking);

  int connection_;
  std::string terminal_;
  std::string lastFrame_;
  ConsoleMessageReader reader_;
  std::deque<DosKey> keys_;
  bool shellEnded_ = false;
  bool lost_ = false;
};

}  // namespace lintel
