// A connection to a TCP server: the host's own socket server, which it opened
// for this call and which the caller's bytes pass through.
#pragma once

#include <string>

namespace lintel {

// A connected, non-blocking socket to host (a name or an IPv4 or IPv6
// address) at service (the port), trying each address the name has; -1 with
// errno set when none answers (EINVAL when the name itself is unknown, EINTR
// when SIGHUP or SIGTERM arrived while it waited: the attempt ends at once).
int ConnectTcp(const std::string& host, const std::string& service);

}  // namespace lintel
