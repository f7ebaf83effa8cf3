// What another process's descriptors are, as /proc/PID/fd and fdinfo show
// them to us: a socket by its inode, a pty master by its pty number.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string_view>

namespace lintel {

// Calls each with every descriptor of pid and what its link names
// ("socket:[INODE]", "/dev/ptmx", a path). False when the descriptors cannot
// be read: another user's process, one that is not dumpable, one that has
// ended, or one holding more descriptors than we look through.
bool ForEachHeldDescriptor(pid_t pid, const std::function<void(int fd, std::string_view target)>& each);

// The link that names the socket of that inode.
std::string SocketLink(ino_t inode);

// The pty number of pid's descriptor fd when it is a pty master: its link
// names the multiplexer, and fdinfo gives the pty it opened.
std::optional<unsigned> MasterPtyIndex(pid_t pid, int fd, std::string_view target);

}  // namespace lintel
