#include "e2e/socket_call.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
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

// Copies bytes both ways between a and b until either end closes.
[[noreturn]] void Relay(int a, int b) {
  char chunk[4096];
  while (true) {
    pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    if (poll(p, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (p[i].revents == 0) continue;
      ssize_t n = read(p[i].fd, chunk, sizeof chunk);
      if (n <= 0) _exit(0);
      for (ssize_t at = 0; at < n;) {
        ssize_t written = write(p[1 - i].fd, chunk + at, n - at);
        if (written <= 0) _exit(0);
        at += written;
      }
    }
  }
}

// Hands the caller's end to a relay process of its own, which no door
// descends from; the test's end of the relay instead.
int ThroughRelay(int caller) {
  int pair[2];
  Require(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0, "socketpair");
  pid_t relay = fork();
  Require(relay >= 0, "fork");
  if (relay == 0) {
    // Only the two ends it copies between: a door's end held here would
    // keep the door's line open after the caller hangs up.
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != caller && fd != pair[1]) close(fd);
    }
    Relay(caller, pair[1]);
  }
  close(caller);
  close(pair[1]);
  return pair[0];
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
    if (!options.parentHoldsCallersEnd) caller = ThroughRelay(caller);
  } else {
    int port = 0;
    listener = Listen(port);
    env.push_back("LINTEL_COM1=tcp:127.0.0.1:" + std::to_string(port));
  }
  env.insert(env.end(), options.environment.begin(), options.environment.end());
  const int handleAt = options.handleAt;
  std::string program = REELIX_BINARY;
  std::vector<std::string> programArgs = args;
  if (options.underShell) {
    // The command that follows keeps the shell from replacing itself with the door.
    programArgs = {"-c", "\"$0\" \"$@\"; exit $?", REELIX_BINARY};
    programArgs.insert(programArgs.end(), args.begin(), args.end());
    program = "/bin/sh";
  }
  const int streams = options.standardStreams;
  pid_t pid = StartDoor(door, program, programArgs, std::move(env),
                        [doorEnd, handleAt, streams](int devNull, int log) {
                          dup2(streams >= 0 ? streams : devNull, 0);
                          dup2(streams >= 0 ? streams : log, 1);
                          dup2(streams >= 0 ? streams : log, 2);
                          if (doorEnd < 0) return;
                          // dup2 leaves the copy open across exec; a descriptor
                          // already in place needs it said.
                          if (doorEnd == handleAt) fcntl(doorEnd, F_SETFD, 0);
                          else dup2(doorEnd, handleAt);
                        });
  // Only the door holds its end: the caller's hang-up must reach it.
  if (doorEnd >= 0) close(doorEnd);
  Watch(pid, caller, listener, options.handleAt >= 0 && !options.parentHoldsCallersEnd);
}

}  // namespace e2e
