// The socket at the other end of a TCP connection, when it is on this
// machine: found in the kernel's tables of TCP sockets by its address pair.
#pragma once

#include <sys/types.h>

namespace lintel {

struct TcpPeer {
  enum class Where {
    Here,        // inode is the peer's socket (0: no process holds it any more)
    Elsewhere,   // no socket here has that address pair: another machine's
    Unreadable,  // the tables could not be read through
  };
  Where where = Where::Unreadable;
  ino_t inode = 0;
};

// fd is a connected TCP socket, IPv4 or IPv6; an IPv4 peer may sit in the
// IPv6 table with an IPv4-mapped address (::ffff:a.b.c.d) and the other way
// round.
TcpPeer FindTcpPeer(int fd);

}  // namespace lintel
