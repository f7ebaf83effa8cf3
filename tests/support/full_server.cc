/*
 * Listens with a backlog of 0 and never accepts, then opens connections to itself until one stays
 * pending. The fillers stay open for the object's lifetime, since they are what keeps the queue
 * full.
 */
#include "support/full_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lintel {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// Reports errno, so call it straight after the system call; in a chain of && the first failure
// stops the rest and leaves its own errno.
void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

FullServer::FullServer() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel pick a free one, which getsockname reads back.
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  Require(listener_ >= 0 && bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
              listen(listener_, 0) == 0 &&
              getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0,
          "listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  // Connections until one is left waiting: then the queue is full.
  for (bool full = false; !full;) {
    Require(fillers_.size() < 16, "fill the server's queue");
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    Require(fd >= 0, "socket");
    fillers_.push_back(fd);
    sockaddr_in server = Loopback(port_);
    if (connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0) continue;
    pollfd p{fd, POLLOUT, 0};
    // A non-blocking connect becomes writable once it completes or fails; silence for 200 ms means
    // it is still waiting.
    full = poll(&p, 1, 200) == 0;
  }
}

FullServer::~FullServer() {
  for (int fd : fillers_) close(fd);
  close(listener_);
}

}  // namespace lintel
