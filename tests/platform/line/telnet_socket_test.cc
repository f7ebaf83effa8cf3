#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/line/serial_line.h"
#include "platform/line/telnet_line.h"
#include "support/carrier_wait.h"
#include "support/read_fd.h"
#include "support/stdio_child.h"

namespace lintel {
namespace {

// The door's side, in a child whose standard input and output are the socket:
// reads one line, echoes it with a 255 after it, then waits for the hang-up.
// The exit status says how it went.
int DoorSide() {
  PosixSerialLine raw;
  TelnetLine line(raw);
  line.Open(1, 0, 8, 0, 0, 2);
  std::string got;
  while (got.empty() || got.back() != '\r') {
    if (line.HasInput()) {
      got += static_cast<char>(line.ReadByte());
      continue;
    }
    if (!line.CarrierPresent()) return 2;
    pollfd p{line.InputFd(), POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return 3;
  }
  if (!line.Send(got + "\xff")) return 4;
  return CarrierGoes(line) ? 0 : 5;
}

TEST(TelnetSocketTest, CallerOnARealSocketSendsCommandsAndHangsUp) {
  int sockets[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, sockets));
  pid_t door = ForkOnStdio(sockets[1], sockets[0], DoorSide);
  ASSERT_GE(door, 0);
  close(sockets[1]);
  int caller = sockets[0];

  EXPECT_EQ(std::string("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00", 12), ReadFd(caller, 12));
  // A, a NOP, B, a window size, 255 as IAC IAC, then ENTER as CR LF.
  std::string typed = "A\xff\xf1" "B\xff\xfa\x1f";
  typed += std::string("\0P\0\x18", 4) + "\xff\xf0\xff\xff\r\n";
  ASSERT_EQ(static_cast<ssize_t>(typed.size()), write(caller, typed.data(), typed.size()));
  EXPECT_EQ("AB\xff\xff\r\xff\xff", ReadFd(caller, 7));
  close(caller);

  EXPECT_EQ(0, ExitStatus(door)) << "2 carrier lost early, 3 no line, 4 send failed, 5 no hang-up seen";
}

}  // namespace
}  // namespace lintel
