/*
 * Decides once for each PlacedConsole where the sysop's local console is drawn: nowhere, on the
 * standard streams, or on the terminal named by LINTEL_CONSOLE. It starts out headless, and
 * PlaceFor swaps in an ncurses console when the call's line is known. The caller's descriptors
 * gathered there serve as a guard: a named terminal that proves to be the caller's line is
 * refused, and messages on standard error stay unwritten when that is the line.
 */
#include "platform/placed_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console_placement.h"
#include "platform/device_identity.h"
#include "platform/ncurses_console.h"
#include "platform/run_time_error.h"

namespace lintel {

PlacedConsole::PlacedConsole(PosixProcessRunner& processes)
    : processes_(processes),
      console_(std::make_unique<HeadlessConsole>()),
      callerFds_(CallerDescriptors(false, false, -1)) {}

PlacedConsole::~PlacedConsole() {
  console_.reset();  // restores the terminal's settings while it is still open
  if (namedTerminal_ >= 0) close(namedTerminal_);
}

void PlacedConsole::PlaceFor(bool localCall, int callerFd) {
  if (placed_) return;
  placed_ = true;
  // Set before a site is opened, because both the check of the named terminal and Tell compare
  // against these descriptors.
  callerFds_ = CallerDescriptors(true, localCall, callerFd);
  const char* setting = std::getenv("LINTEL_CONSOLE");
  PlacementFacts facts{StandardStreamsAreFree(localCall, callerFd),
                       isatty(STDIN_FILENO) && isatty(STDOUT_FILENO),
                       setting != nullptr ? setting : ""};
  switch (ChooseConsoleSite(facts)) {
    case ConsoleSite::Headless:
      break;
    case ConsoleSite::StandardStreams:
      // A terminal of unknown type: the door still serves its caller.
      DrawOn(STDOUT_FILENO);
      break;
    case ConsoleSite::NamedTerminal:
      OpenNamedTerminal(facts.consoleSetting);
      break;
  }
}

void PlacedConsole::OpenNamedTerminal(const std::string& path) {
  auto refuse = [&](const std::string& why) {
    Tell("Lintel: LINTEL_CONSOLE=" + path + " " + why + "; the local console stays headless\n");
  };
  // Non-blocking only for the open: a serial port without carrier would hold it.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(std::string("cannot be opened: ") + std::strerror(errno));
  if (!isatty(fd)) {
    close(fd);
    return refuse("is not a terminal");
  }
  if (IsCallersLine(fd, callerFds_)) {
    close(fd);
    return refuse("is the caller's line");
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Kept before drawing is tried, so the destructor closes the descriptor even when the terminal
  // type is unknown.
  namedTerminal_ = fd;
  if (!DrawOn(fd)) return refuse("is of an unknown terminal type");
  // Reached only when the console is drawn here; after a refusal the sysop's shell keeps the
  // terminal it had.
  processes_.SetShellTerminal(fd);
}

// The new console is built before it replaces the old one, so when its constructor throws,
// console_ still holds the headless console and drawnOn_ is unchanged.
bool PlacedConsole::DrawOn(int fd) {
  int input = fd == STDOUT_FILENO ? STDIN_FILENO : fd;
  try {
    console_ = std::make_unique<NcursesConsole>(input, fd);
  } catch (const RunTimeError&) {
    return false;
  }
  drawnOn_ = fd;
  return true;
}

void PlacedConsole::Tell(const std::string& message) {
  if (IsCallersLine(STDERR_FILENO, callerFds_)) return;
  // Leaving the screen first keeps the message on the sysop's terminal.
  if (drawnOn_ >= 0 && SameDevice(STDERR_FILENO, drawnOn_)) console_->Suspend();
  std::fputs(message.c_str(), stderr);
}

}  // namespace lintel
