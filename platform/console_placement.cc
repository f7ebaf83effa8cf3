/*
 * Decides whether the sysop's console gets the standard streams, a named terminal or nothing,
 * keeping it off any device the caller is on.
 */
#include "platform/console_placement.h"

#include <unistd.h>

#include "platform/device_identity.h"

namespace lintel {

ConsoleSite ChooseConsoleSite(const PlacementFacts& facts) {
  if (facts.consoleSetting == "none") return ConsoleSite::Headless;
  if (facts.standardStreamsAreFree) {
    return facts.standardStreamsAreTerminal ? ConsoleSite::StandardStreams : ConsoleSite::Headless;
  }
  return facts.consoleSetting.empty() ? ConsoleSite::Headless : ConsoleSite::NamedTerminal;
}

std::vector<int> CallerDescriptors(bool callKnown, bool localCall, int callerFd) {
  if (callKnown && localCall) return {};
  // Descriptor 0 stands for the standard pair, so output is listed with input; a callerFd of 5
  // gives just 5.
  if (!callKnown || callerFd <= 0) return {STDIN_FILENO, STDOUT_FILENO};
  return {callerFd};
}

bool StandardStreamsAreFree(bool localCall, int callerFd) {
  if (localCall) return true;
  // Sockets fail isatty and stop here, before any devices are compared.
  if (callerFd < 0 || !isatty(callerFd)) return false;
  return !IsCallersLine(STDIN_FILENO, {callerFd}) && !IsCallersLine(STDOUT_FILENO, {callerFd});
}

bool IsCallersLine(int fd, const std::vector<int>& callerFds) {
  for (int callerFd : callerFds) {
    if (SameDevice(fd, callerFd)) return true;
  }
  return false;
}

}  // namespace lintel
