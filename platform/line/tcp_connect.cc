#include "platform/line/tcp_connect.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/machine/events.h"

namespace lintel {

namespace {

// A server the host opened for this call answers at once; one that does not
// within this time is not there.
constexpr std::chrono::seconds kConnectWait{10};

// 0 once fd is connected to address, else the errno of the failure: EINTR
// when a hang-up signal came first, since nobody is left to connect for.
int Connect(int fd, const addrinfo& address) {
  if (connect(fd, address.ai_addr, address.ai_addrlen) == 0) return 0;
  // A signal does not stop a connect: it goes on in the background either way.
  if (errno != EINPROGRESS && errno != EINTR) return errno;
  const auto deadline = std::chrono::steady_clock::now() + kConnectWait;
  while (true) {
    if (HangUpSignalled()) return EINTR;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    // The signal pipe wakes the wait for a signal that lands just before it.
    pollfd p[2] = {{fd, POLLOUT, 0}, {SignalFd(), POLLIN, 0}};
    int ready = poll(p, p[1].fd >= 0 ? 2 : 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return errno;
    if (p[0].revents != 0) break;
  }
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
  return error;
}

}  // namespace

int ConnectTcp(const std::string& host, const std::string& service) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (host.empty() || service.empty() ||
      getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) {
    errno = EINVAL;
    return -1;
  }
  int fd = -1;
  int error = ECONNREFUSED;
  for (addrinfo* a = found; a != nullptr && fd < 0 && error != EINTR; a = a->ai_next) {
    // Non-blocking from the start: the send path waits for room itself.
    fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      error = errno;
      continue;
    }
    error = Connect(fd, *a);
    if (error != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) errno = error;
  return fd;
}

}  // namespace lintel
