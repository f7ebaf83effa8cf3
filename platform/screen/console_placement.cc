#include "platform/screen/console_placement.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/basics/device_identity.h"

namespace lintel {

ConsoleSite ChooseConsoleSite(const PlacementFacts& facts) {
  const std::string& setting = facts.consoleSetting;
  if (setting == "none") return ConsoleSite::Headless;
  if (setting == "stdio") {
    if (facts.callerOnStandardStreams) return ConsoleSite::CallersLine;
    return facts.standardStreamsAreTerminal ? ConsoleSite::StandardStreams : ConsoleSite::Headless;
  }
  if (!setting.empty()) return ConsoleSite::NamedTerminal;
  const bool sysopsTerminal = facts.callerOnNamedDevice && !facts.callerOnStandardStreams &&
                              facts.standardStreamsAreTerminal;
  return sysopsTerminal ? ConsoleSite::StandardStreams : ConsoleSite::Headless;
}

std::string SiteText(ConsoleSite site, const PlacementFacts& facts) {
  const std::string& setting = facts.consoleSetting;
  switch (site) {
    case ConsoleSite::Headless:
      if (setting == "none") return "headless (none)";
      if (setting == "stdio") return "headless (the standard streams are no terminal)";
      return "headless (not named)";
    case ConsoleSite::StandardStreams:
      return setting == "stdio" ? "the standard streams (named stdio)"
                                : "the standard streams (the caller is on a serial device named)";
    case ConsoleSite::NamedTerminal: return setting;
    case ConsoleSite::CallersLine: return "headless (stdio is the caller's line)";
  }
  return "";
}

std::vector<int> CallerDescriptors(bool callKnown, bool localCall, int callerFd) {
  if (callKnown && localCall) return {};
  if (!callKnown || callerFd <= 0) return {STDIN_FILENO, STDOUT_FILENO};
  return {callerFd};
}

bool IsCallersLine(int fd, const std::vector<int>& callerFds) {
  // A file (a host's log) carries no caller, however many streams share it.
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return false;
  for (int callerFd : callerFds) {
    if (SameDevice(fd, callerFd)) return true;
  }
  return false;
}

}  // namespace lintel
