// The socket at the other end of a Unix socket connection, as the kernel's
// socket diagnostics name it by inode.
#pragma once

#include <sys/types.h>

#include <optional>

namespace lintel {

// The peer's inode of the connected Unix socket fd (0: no process holds the
// peer any more); empty when the kernel does not answer, as where netlink is
// not allowed.
std::optional<ino_t> UnixPeerInode(int fd);

}  // namespace lintel
