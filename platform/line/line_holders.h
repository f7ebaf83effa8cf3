// Who holds the other side of the caller's line, found among this process's
// ancestors through /proc: what a host hands the door does not say truthfully
// what is on it, but which process holds the other end does.
#pragma once

#include "platform/line/ancestors.h"

namespace lintel {

enum class Finding { Yes, No, Unknown };

// Both look only among the ancestors given: this process's own, unless a test
// stops the walk at itself, above which it cannot read.

// Whether the other end of the connected socket socketFd is held by an
// ancestor of this process: the host relaying the call itself. A TCP peer is
// found by its address pair, a Unix one by the kernel's socket diagnostics
// (where netlink is not allowed: by the pid that made the connection,
// SO_PEERCRED). No when socketFd is no connected TCP or Unix socket, when
// the peer is on another machine, or when every ancestor could be read and
// none holds it; Unknown where /proc cannot say (an ancestor's descriptors
// unreadable, the socket tables unreadable, the peer's pid out of sight).
Finding SocketPeerHeldByAncestor(int socketFd, const Ancestry& ancestry = Ancestors());

// Whether terminalFd is a pty whose master is held, among this process's
// ancestors, by a process that also holds socketFd's socket (the same socket,
// not its peer): a host bridging the two. No when terminalFd is no pty, when
// socketFd is no socket, when the ancestor holding the master does not hold
// the socket, or when every ancestor could be read and none holds the
// master; Unknown where /proc cannot say.
Finding PtyBridgedBySocketHolder(int terminalFd, int socketFd, const Ancestry& ancestry = Ancestors());

}  // namespace lintel
