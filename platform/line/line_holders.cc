#include "platform/line/line_holders.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/basics/device_identity.h"
#include "platform/line/ancestors.h"
#include "platform/line/held_descriptors.h"
#include "platform/line/tcp_peer.h"
#include "platform/line/unix_peer.h"

namespace lintel {

namespace {

// The kernel numbers every pty's slave as this major and its pty number.
constexpr unsigned kPtySlaveMajor = 136;
// The multiplexer, whose descriptors are masters; the kernel names a master's
// slave as its device.
const dev_t kPtyMultiplexer = makedev(5, 2);

int SocketOption(int fd, int option) {
  int value = -1;
  socklen_t size = sizeof value;
  if (getsockopt(fd, SOL_SOCKET, option, &value, &size) != 0) return -1;
  return value;
}

bool Connected(int fd) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

std::optional<ino_t> SocketInode(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return std::nullopt;
  return st.st_ino;
}

constexpr pid_t kInit = 1;

// What one ancestor holds of what is sought.
struct Holding {
  bool socket = false;
  bool master = false;
};

// Empty when the ancestor's descriptors cannot be read.
std::optional<Holding> HoldingOf(pid_t pid, const std::string& socketLink, std::optional<unsigned> ptyIndex) {
  Holding holding;
  bool readable = ForEachHeldDescriptor(pid, [&](int fd, std::string_view target) {
    if (target == socketLink) holding.socket = true;
    if (ptyIndex && !holding.master && MasterPtyIndex(pid, fd, target) == ptyIndex) holding.master = true;
  });
  // The system's init, when it is another user's, starts hosts but relays
  // no caller itself: what it holds is nothing of the call's.
  if (!readable) return pid == kInit ? std::optional<Holding>(Holding{}) : std::nullopt;
  return holding;
}

Finding AncestorHoldsSocket(ino_t inode, const Ancestry& ancestry) {
  // 0: the peer's process let go of it; no one holds it.
  if (inode == 0) return Finding::No;
  bool allRead = ancestry.complete;
  for (pid_t pid : ancestry.pids) {
    std::optional<Holding> holding = HoldingOf(pid, SocketLink(inode), std::nullopt);
    if (!holding) allRead = false;
    else if (holding->socket) return Finding::Yes;
  }
  return allRead ? Finding::No : Finding::Unknown;
}

// Where the diagnostics do not answer: the pid that made the connection,
// which may have handed its end on since.
Finding UnixPeerMadeByAncestor(int fd, const Ancestry& ancestry) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  // 0: the peer's pid is outside this process's pid namespace.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.pid <= 0) {
    return Finding::Unknown;
  }
  if (std::find(ancestry.pids.begin(), ancestry.pids.end(), credentials.pid) != ancestry.pids.end()) {
    return Finding::Yes;
  }
  return ancestry.complete ? Finding::No : Finding::Unknown;
}

// The pty number of the slave that fd is (through /dev/tty too), if it is one.
std::optional<unsigned> SlavePtyIndex(int fd) {
  struct stat st;
  if (!isatty(fd) || fstat(fd, &st) != 0 || st.st_rdev == kPtyMultiplexer) return std::nullopt;
  std::optional<DeviceIdentity> identity = IdentityOf(fd);
  if (!identity || !identity->characterDevice || major(identity->device) != kPtySlaveMajor) return std::nullopt;
  return minor(identity->device);
}

}  // namespace

Finding SocketPeerHeldByAncestor(int socketFd, const Ancestry& ancestry) {
  if (!SocketInode(socketFd) || !Connected(socketFd)) return Finding::No;
  int family = SocketOption(socketFd, SO_DOMAIN);
  if (family == AF_UNIX) {
    std::optional<ino_t> peer = UnixPeerInode(socketFd);
    return peer ? AncestorHoldsSocket(*peer, ancestry) : UnixPeerMadeByAncestor(socketFd, ancestry);
  }
  if ((family != AF_INET && family != AF_INET6) || SocketOption(socketFd, SO_PROTOCOL) != IPPROTO_TCP) {
    return Finding::No;
  }
  TcpPeer peer = FindTcpPeer(socketFd);
  switch (peer.where) {
    case TcpPeer::Where::Here:
      return AncestorHoldsSocket(peer.inode, ancestry);
    case TcpPeer::Where::Elsewhere:
      return Finding::No;
    case TcpPeer::Where::Unreadable:
      break;
  }
  return Finding::Unknown;
}

Finding PtyBridgedBySocketHolder(int terminalFd, int socketFd, const Ancestry& ancestry) {
  std::optional<unsigned> ptyIndex = SlavePtyIndex(terminalFd);
  std::optional<ino_t> socket = SocketInode(socketFd);
  if (!ptyIndex || !socket) return Finding::No;
  std::string socketLink = SocketLink(*socket);
  bool allRead = ancestry.complete;
  bool masterWithoutSocket = false;
  for (pid_t pid : ancestry.pids) {
    std::optional<Holding> holding = HoldingOf(pid, socketLink, ptyIndex);
    if (!holding) allRead = false;
    else if (holding->master && holding->socket) return Finding::Yes;
    else if (holding->master) masterWithoutSocket = true;
  }
  if (masterWithoutSocket || allRead) return Finding::No;
  return Finding::Unknown;
}

}  // namespace lintel
