// Where the sysop's console goes once the call is known. The console belongs
// to the sysop and is never put on the caller's line: on standard input and
// output only when the caller is not there, else on the terminal named by
// LINTEL_CONSOLE, else nowhere (headless). Who is on which descriptor is
// decided by device identity, never by names.
#pragma once

#include <string>
#include <vector>

namespace lintel {

enum class ConsoleSite { Headless, StandardStreams, NamedTerminal };

struct PlacementFacts {
  // A local call, or a remote call over a serial device that is not
  // standard input or output.
  bool standardStreamsAreFree = false;
  bool standardStreamsAreTerminal = false;
  std::string consoleSetting;  // LINTEL_CONSOLE; empty when unset
};

ConsoleSite ChooseConsoleSite(const PlacementFacts& facts);

// The descriptors the caller may be on. Before the call is known, and on a
// remote call whose line is unknown (no port) or is standard input and output
// (descriptor 0), that is standard input and output; a local call has none.
std::vector<int> CallerDescriptors(bool callKnown, bool localCall, int callerFd);

// Whether the caller's line leaves standard input and output to the sysop: a
// local call, or a terminal device that is neither of them. Sockets and
// unknown lines keep them from the sysop.
bool StandardStreamsAreFree(bool localCall, int callerFd);

// Whether fd is the same device as one of the caller's descriptors.
bool IsCallersLine(int fd, const std::vector<int>& callerFds);

}  // namespace lintel
