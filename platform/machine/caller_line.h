// Where the caller of a call is. The drop file says local or remote and may
// name a line, but hosts write "local" for remote callers on the door's
// standard streams, and some hand over a socket that they read themselves; so
// the door looks at its descriptors too. A caller who may be on the standard
// streams is served there, and only a console named "stdio" says the sysop is.
#pragma once

#include "platform/line/line_holders.h"

namespace lintel {

enum class CallerSite {
  None,             // a local call: nothing goes over a line
  Port,             // the port's LINTEL_COM<n> setting, or the handle a remote DOOR32.SYS names
  StandardStreams,  // a local call served on the standard streams as a remote call is
  Handle,           // a local call served on the socket DOOR32.SYS line 2 names
};

// The line as the line layer takes it over (HandOverLine): handle 0 is the
// standard streams, -1 leaves the line to LINTEL_COM<n>.
struct CallerLine {
  CallerSite site = CallerSite::None;
  int handle = -1;
  bool telnetCall = false;  // a line the drop file calls telnet
};

// What the drop file says about the line.
struct CallFacts {
  bool local = false;
  bool door32 = false;  // DOOR32.SYS: commType and handle hold
  int commType = 0;
  int handle = 0;
};

// What the door finds on its descriptors.
struct DescriptorFacts {
  bool consoleOnStandardStreams = false;     // the console is named "stdio" and can be drawn there
  bool standardStreamsCarryACaller = false;  // both a terminal or a socket
  bool handleIsSocket = false;               // a local DOOR32.SYS's handle is an open socket
  // Whether the standard streams are a pty bridged by the holder of that socket.
  Finding standardStreamsBridged = Finding::Unknown;
};

CallerLine ChooseCallerLine(const CallFacts& call, const DescriptorFacts& found);

// Looks at this process's descriptors as far as the call needs.
DescriptorFacts LookAtDescriptors(const CallFacts& call);

}  // namespace lintel
