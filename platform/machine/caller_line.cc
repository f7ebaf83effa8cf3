#include "platform/machine/caller_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/basics/command_line.h"
#include "platform/screen/ncurses_console.h"

namespace lintel {

namespace {

constexpr int kNoHandle = -1;
constexpr int kStandardStreams = 0;
constexpr int kTelnetCommType = 2;

bool IsSocket(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

bool IsTerminalOrSocket(int fd) { return isatty(fd) || IsSocket(fd); }

}  // namespace

CallerLine ChooseCallerLine(const CallFacts& call, const DescriptorFacts& found) {
  if (!call.local) {
    if (!call.door32) return {CallerSite::Port, kNoHandle};
    return {CallerSite::Port, call.handle, call.commType == kTelnetCommType};
  }
  if (call.door32 && found.handleIsSocket) {
    // The host bridges its socket to the pty it gave the door, and reads the
    // socket itself; else the caller is on the socket alone.
    if (found.standardStreamsBridged == Finding::No) return {CallerSite::Handle, call.handle, true};
    if (found.standardStreamsBridged == Finding::Yes) {
      return {CallerSite::StandardStreams, kStandardStreams};
    }
  }
  if (found.consoleOnStandardStreams) return {CallerSite::None};
  if (found.standardStreamsCarryACaller) return {CallerSite::StandardStreams, kStandardStreams};
  return {CallerSite::None};
}

DescriptorFacts LookAtDescriptors(const CallFacts& call) {
  DescriptorFacts found;
  if (!call.local) return found;
  // A console named on standard streams that cannot carry it is no console:
  // the call is served there as a caller would be.
  std::string whyNot;
  found.consoleOnStandardStreams = ConsoleSetting() == "stdio" && isatty(STDIN_FILENO) &&
                                   isatty(STDOUT_FILENO) &&
                                   NcursesConsole::TerminalTypeCarriesIt(whyNot);
  found.standardStreamsCarryACaller =
      IsTerminalOrSocket(STDIN_FILENO) && IsTerminalOrSocket(STDOUT_FILENO);
  // Descriptors 0 to 2 are the standard streams, never a line of their own.
  found.handleIsSocket = call.door32 && call.handle > STDERR_FILENO && IsSocket(call.handle);
  if (found.handleIsSocket) {
    found.standardStreamsBridged = PtyBridgedBySocketHolder(STDIN_FILENO, call.handle);
  }
  return found;
}

}  // namespace lintel
