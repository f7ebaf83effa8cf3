// Where the sysop's console goes once the call is known. The console belongs
// to the sysop and goes only where the sysop put it: the terminal or the
// standard streams that --console or LINTEL_CONSOLE names, never the caller's
// line. Unnamed, it is drawn on the standard streams only when the caller is
// on a serial device the door opened by name (a board with a modem, the sysop
// at the machine's terminal); no drop file is trusted to say that the sysop
// is there. Who is on which descriptor is decided by device identity, never
// by names.
#pragma once

#include <string>
#include <vector>

namespace lintel {

enum class ConsoleSite {
  Headless,
  StandardStreams,
  NamedTerminal,
  CallersLine,  // "stdio" named while the caller is there: refused
};

struct PlacementFacts {
  std::string consoleSetting;  // a terminal's path, "stdio" or "none"; empty when unnamed
  bool callerOnStandardStreams = false;
  bool callerOnNamedDevice = false;  // a serial device the door opened by name
  bool standardStreamsAreTerminal = false;
};

ConsoleSite ChooseConsoleSite(const PlacementFacts& facts);

// The site as the sysop is told of it, with why.
std::string SiteText(ConsoleSite site, const PlacementFacts& facts);

// The descriptors the caller may be on. Before the call is known, and on a
// remote call whose line is unknown (no port) or is standard input and output
// (descriptor 0), that is standard input and output; a local call has none.
std::vector<int> CallerDescriptors(bool callKnown, bool localCall, int callerFd);

// Whether fd is the same device as one of the caller's descriptors; a
// regular file never is.
bool IsCallersLine(int fd, const std::vector<int>& callerFds);

}  // namespace lintel
