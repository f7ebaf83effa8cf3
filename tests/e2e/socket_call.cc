#include "e2e/socket_call.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "e2e/door_start.h"

namespace e2e {

namespace {

// A listening socket on a free loopback port, and that port.
int Listen(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  Require(fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
              listen(fd, 1) == 0 &&
              getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0,
          "listen on 127.0.0.1");
  port = ntohs(address.sin_port);
  return fd;
}

// Both ends of a loopback TCP connection: the caller's and the door's.
void Connected(int& caller, int& door) {
  int port = 0;
  int listener = Listen(port);
  caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  Require(caller >= 0 && connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0,
          "connect to 127.0.0.1");
  door = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  Require(door >= 0, "accept");
  close(listener);
}

}  // namespace

SocketCall::SocketCall(const DoorDirectory& door, const std::vector<std::string>& args,
                       const SocketCallOptions& options)
    : CallerEnd(door.LogPath().string()) {
  std::vector<std::string> env = EnvironmentWithout("LINTEL_");
  int caller = -1;
  int doorEnd = -1;
  int listener = -1;
  if (options.handleAt >= 0) {
    Connected(caller, doorEnd);
  } else {
    int port = 0;
    listener = Listen(port);
    env.push_back("LINTEL_COM1=tcp:127.0.0.1:" + std::to_string(port));
  }
  env.insert(env.end(), options.environment.begin(), options.environment.end());
  const int handleAt = options.handleAt;
  pid_t pid = StartDoor(door, REELIX_BINARY, args, std::move(env),
                        [doorEnd, handleAt](int devNull, int log) {
                          dup2(devNull, 0);
                          dup2(log, 1);
                          dup2(log, 2);
                          if (doorEnd < 0) return;
                          // dup2 leaves the copy open across exec; a descriptor
                          // already in place needs it said.
                          if (doorEnd == handleAt) fcntl(doorEnd, F_SETFD, 0);
                          else dup2(doorEnd, handleAt);
                        });
  // Only the door holds its end: the caller's hang-up must reach it.
  if (doorEnd >= 0) close(doorEnd);
  Watch(pid, caller, listener);
}

}  // namespace e2e
