#include "platform/screen/console_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lintel {

namespace {

bool AddressFor(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A socket file no process listens on any more: a call that ended without
// removing it.
bool Stale(const std::string& path) {
  struct stat facts {};
  if (lstat(path.c_str(), &facts) != 0 || !S_ISSOCK(facts.st_mode)) return false;
  int probe = ConnectToSocket(path);
  if (probe >= 0) {
    close(probe);
    return false;
  }
  return errno == ECONNREFUSED;
}

}  // namespace

int ConnectToSocket(const std::string& path) {
  sockaddr_un address;
  if (!AddressFor(path, address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

ConsoleSocket::ConsoleSocket(const std::string& directory, int node, pid_t pid) {
  const std::string own = node > 0 ? "node-" + std::to_string(node) : "pid-" + std::to_string(pid);
  const std::string first = directory + "/" + own;
  if (Stale(first)) unlink(first.c_str());
  if (Bind(first)) return;
  if (errno == EADDRINUSE && node > 0) {
    const std::string second = first + "-" + std::to_string(pid);
    if (Stale(second)) unlink(second.c_str());
    if (Bind(second)) return;
  }
  whyNot_ = "cannot listen on " + first + ": " + std::strerror(errno);
}

bool ConsoleSocket::Bind(const std::string& path) {
  sockaddr_un address;
  if (!AddressFor(path, address)) {
    errno = ENAMETOOLONG;
    return false;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Made with 0600 from the start: never a moment when others may connect.
  const mode_t before = umask(0177);
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  umask(before);
  if (!bound || listen(fd, 4) != 0) {
    int error = errno;
    if (bound) unlink(path.c_str());
    close(fd);
    errno = error;
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

ConsoleSocket::~ConsoleSocket() {
  if (fd_ < 0) return;
  unlink(path_.c_str());
  close(fd_);
}

int ConsoleSocket::Accept() {
  if (fd_ < 0) return -1;
  int connection;
  do {
    connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  } while (connection < 0 && errno == EINTR);
  return connection;
}

bool PeerMayAttach(int connection, uid_t doorUid) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  return peer.uid == doorUid || peer.uid == 0;
}

}  // namespace lintel
