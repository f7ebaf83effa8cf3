#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/serial_line.h"
#include "platform/telnet_line.h"

namespace lintel {
namespace {

// Reads count bytes from fd, or what came before it stayed quiet for 5 s.
std::string ReadFd(int fd, size_t count) {
  std::string got;
  char chunk[256];
  while (got.size() < count) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    ssize_t n = read(fd, chunk, std::min(sizeof chunk, count - got.size()));
    if (n <= 0) break;
    got.append(chunk, n);
  }
  return got;
}

// The door's side, in a child whose standard input and output are the socket:
// reads one line, echoes it with a 255 after it, then waits for the hang-up.
// The exit status says how it went.
[[noreturn]] void RunDoorSide(int socket) {
  dup2(socket, 0);
  dup2(socket, 1);
  close(socket);
  setenv("LINTEL_COM1", "stdio", 1);
  PosixSerialLine raw;
  TelnetLine line(raw);
  line.Open(1, 0, 8, 0, 0, 2);
  std::string got;
  while (got.empty() || got.back() != '\r') {
    if (line.HasInput()) {
      got += static_cast<char>(line.ReadByte());
      continue;
    }
    if (!line.CarrierPresent()) _exit(2);
    pollfd p{line.InputFd(), POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) _exit(3);
  }
  if (!line.Send(got + "\xff")) _exit(4);
  for (int waits = 0; waits < 50; ++waits) {
    line.HasInput();
    if (!line.CarrierPresent()) _exit(0);
    pollfd p{line.InputFd(), POLLIN, 0};
    poll(&p, 1, 100);
  }
  _exit(5);
}

TEST(TelnetSocketTest, CallerOnARealSocketSendsCommandsAndHangsUp) {
  int sockets[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, sockets));
  pid_t door = fork();
  ASSERT_GE(door, 0);
  if (door == 0) {
    close(sockets[0]);
    RunDoorSide(sockets[1]);
  }
  close(sockets[1]);
  int caller = sockets[0];

  EXPECT_EQ(std::string("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00", 12), ReadFd(caller, 12));
  // A, a NOP, B, a window size, 255 as IAC IAC, then ENTER as CR LF.
  std::string typed = "A\xff\xf1" "B\xff\xfa\x1f";
  typed += std::string("\0P\0\x18", 4) + "\xff\xf0\xff\xff\r\n";
  ASSERT_EQ(static_cast<ssize_t>(typed.size()), write(caller, typed.data(), typed.size()));
  EXPECT_EQ("AB\xff\xff\r\xff\xff", ReadFd(caller, 7));
  close(caller);

  int status = 0;
  ASSERT_EQ(door, waitpid(door, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "2 carrier lost early, 3 no line, 4 send failed, 5 no hang-up seen";
}

}  // namespace
}  // namespace lintel
