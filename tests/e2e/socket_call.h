// One run of the reelix binary with its caller on a loopback TCP connection,
// as socket-era hosts start doors: either the connection handed down at a
// descriptor that DOOR32.SYS names, or a server of the test's own that the
// door connects to (LINTEL_COM1=tcp:127.0.0.1:PORT). The caller's end is
// held by a relay process that is no ancestor of the door, as a telnet
// caller's is, and the test talks through it; or, as a host that relays the
// call itself, by the test, the door's parent. The local console is headless
// (standard input from /dev/null, output to the directory's log).
#pragma once

#include <string>
#include <vector>

#include "e2e/caller_end.h"
#include "e2e/door_directory.h"

namespace e2e {

// IAC WILL ECHO, IAC WILL SGA, IAC WILL BINARY, IAC DO BINARY: what a telnet
// line offers first.
inline const std::string kTelnetOffers("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00", 12);

struct SocketCallOptions {
  // The descriptor the door finds the caller's connection at; -1: the door
  // connects to the test's server.
  int handleAt = -1;
  std::vector<std::string> environment = {};  // "NAME=value"; no other LINTEL_* setting
  bool parentHoldsCallersEnd = false;     // the test holds it: the host relays the call
  bool underShell = false;                // the door started by /bin/sh -c, as a child of it
  // The door's standard streams: this terminal (held open by the test), or
  // -1 for /dev/null in and the directory's log out.
  int standardStreams = -1;
};

class SocketCall : public CallerEnd {
 public:
  SocketCall(const DoorDirectory& door, const std::vector<std::string>& args,
             const SocketCallOptions& options);
};

}  // namespace e2e
