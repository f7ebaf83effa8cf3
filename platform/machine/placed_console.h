// The real local console and sysop terminal: headless until the start-up
// knows the call, then drawn where the sysop put it (see
// console_placement.h). Until then standard input and output are taken for
// the caller's, so nothing is drawn on what may be the caller's line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/processes.h"
#include "platform/screen/attached_console.h"
#include "platform/screen/console_socket.h"
#include "platform/screen/local_console.h"
#include "platform/screen/sysop_terminal.h"

namespace lintel {

class PlacedConsole final : public LocalConsole, public SysopTerminal {
 public:
  // The shell key runs its shell on the terminal chosen here.
  explicit PlacedConsole(PosixProcessRunner& processes);
  ~PlacedConsole() override;
  PlacedConsole(const PlacedConsole&) = delete;
  PlacedConsole& operator=(const PlacedConsole&) = delete;

  void Present(ScreenModel& screen) override { Active().Present(screen); }
  // While the call listens for a sysop's console, also takes the consoles
  // that connect, and a lost one's going.
  DosKey ReadKey() override;
  // While the call listens: one descriptor that is readable when a console
  // connects or the attached one sends.
  int InputFd() const override { return socket_ != nullptr ? readiness_ : console_->InputFd(); }
  void Suspend() override { Active().Suspend(); }
  void Resume() override { Active().Resume(); }
  bool Drawn() const override { return attached_ != nullptr || console_->Drawn(); }

  void PlaceBeforeTheCall() override;
  // Once per run; later calls change nothing.
  void PlaceFor(bool localCall, int callerFd, bool namedDevice) override;
  void OfferToConsoles(std::function<CallListing()> describe) override;
  void Tell(const std::string& message) override;
  std::string Where() const override { return where_; }

 private:
  void OpenNamedTerminal(const std::string& path);
  // Whether the terminal at path is one the caller may be on, before the
  // call is known.
  bool MayBeAHandedLine(const std::string& path);
  // An ncurses console on fd, or false and why not.
  bool DrawOn(int fd, std::string& whyNot);

  LocalConsole& Active() const { return attached_ != nullptr ? *attached_ : *console_; }
  void TakeConnections();
  void Serve(int connection);

  PosixProcessRunner& processes_;
  std::unique_ptr<LocalConsole> console_;
  std::unique_ptr<ConsoleSocket> socket_;      // while the call listens for a console
  std::unique_ptr<AttachedConsole> attached_;  // the sysop's console attached to the call
  std::function<CallListing()> describe_;
  int readiness_ = -1;  // epoll of the socket and the attached console's connection
  int drawnOn_ = -1;         // the descriptor the console writes to; -1 headless
  int namedTerminal_ = -1;   // LINTEL_CONSOLE's descriptor, owned
  bool placed_ = false;
  bool namedTried_ = false;  // the named terminal was opened, or refused, once
  std::vector<int> callerFds_;
  std::string where_ = "headless (not placed)";
};

}  // namespace lintel
