// When the caller's line speaks telnet: decided as the line opens, from what
// the line is and what the drop file calls it, LINTEL_TELNET deciding for any line.
#include "platform/line/telnet_switch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/basics/state_reset.h"
#include "platform/line/line_source.h"
#include "support/loopback_listener.h"

namespace lintel {
namespace {

// IAC WILL ECHO, IAC WILL SGA, IAC WILL BINARY, IAC DO BINARY.
const std::string kOffers("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00", 12);

// Everything fd receives up to and including the first `end`, waiting up to 5 s.
std::string ReadThrough(int fd, char end) {
  std::string got;
  char byte;
  while (got.empty() || got.back() != end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0 || read(fd, &byte, 1) != 1) break;
    got += byte;
  }
  return got;
}

enum class Line { HandedSocket, HandedPty, TcpServer };

// The caller's end of a line of the given kind, with the door's end handed
// over or named, as the host would.
struct CallerEnd {
  int caller = -1;
  int doorSide = -1;
  int listener = -1;

  explicit CallerEnd(Line kind, bool telnetCall) {
    if (kind == Line::HandedSocket) {
      int sockets[2];
      EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
      caller = sockets[0];
      doorSide = sockets[1];
      HandOverLine(doorSide, telnetCall);
    } else if (kind == Line::HandedPty) {
      caller = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      EXPECT_TRUE(caller >= 0 && grantpt(caller) == 0 && unlockpt(caller) == 0);
      doorSide = open(ptsname(caller), O_RDWR | O_NOCTTY | O_CLOEXEC);
      HandOverLine(doorSide, telnetCall);
    } else {
      int port = 0;
      listener = ListenOnLoopback(port);
      std::string setting = "tcp:127.0.0.1:" + std::to_string(port);
      setenv("LINTEL_COM1", setting.c_str(), 1);
    }
  }
  // The server's side of the connection, once the door has connected.
  void AcceptCaller() {
    if (listener >= 0) caller = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  }
  ~CallerEnd() {
    for (int fd : {caller, doorSide, listener}) {
      if (fd >= 0) close(fd);
    }
    unsetenv("LINTEL_COM1");
    unsetenv("LINTEL_TELNET");
    ResetEveryState();
  }
};

TEST(TelnetSwitchTest, TelnetIsOnForASocketCalledTelnetOrWhenTheSettingSaysSo) {
  struct Case {
    const char* name;
    Line line;
    bool telnetCall;
    const char* setting;  // LINTEL_TELNET, or nullptr
    bool telnet;
  };
  const Case cases[] = {
      {"a telnet call on a socket", Line::HandedSocket, true, nullptr, true},
      {"a serial call on a socket", Line::HandedSocket, false, nullptr, false},
      {"a telnet call on a socket, LINTEL_TELNET=0", Line::HandedSocket, true, "0", false},
      {"a telnet call on a pty the host bridges", Line::HandedPty, true, nullptr, false},
      {"a pty, LINTEL_TELNET=1", Line::HandedPty, false, "1", true},
      {"the host's socket server", Line::TcpServer, false, nullptr, false},
      {"the host's socket server, LINTEL_TELNET=1", Line::TcpServer, false, "1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallerEnd end(c.line, c.telnetCall);
    if (c.setting != nullptr) setenv("LINTEL_TELNET", c.setting, 1);
    PosixSerialLine raw;
    TelnetSwitch line(raw);
    line.Open(1, 0, 8, 0, 0, 2);
    end.AcceptCaller();
    ASSERT_GE(end.caller, 0);

    EXPECT_EQ(line.telnet(), c.telnet);
    ASSERT_TRUE(line.Send("x"));
    EXPECT_EQ(ReadThrough(end.caller, 'x'), c.telnet ? kOffers + "x" : "x");
    line.Close();
  }
}

TEST(TelnetSwitchTest, ATelnetLineFiltersCommandsAndAPortResetSendsNoSecondOffer) {
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
  HandOverLine(sockets[1], true);
  PosixSerialLine raw;
  TelnetSwitch line(raw);
  line.Open(1, 0, 8, 0, 0, 2);
  EXPECT_FALSE(line.Reopenable());
  ASSERT_TRUE(line.Send("y"));
  EXPECT_EQ(ReadThrough(sockets[0], 'y'), kOffers + "y");
  // A, a NOP, B.
  ASSERT_EQ(write(sockets[0], "A\xff\xf1" "B", 4), 4);
  std::string got;
  for (int waits = 0; waits < 50 && got.size() < 2; ++waits) {
    while (line.HasInput()) got += static_cast<char>(line.ReadByte());
    pollfd p{line.InputFd(), POLLIN, 0};
    poll(&p, 1, 100);
  }
  EXPECT_EQ(got, "AB");

  line.Close();
  line.Open(1, 0, 8, 0, 0, 2);
  ASSERT_TRUE(line.Send("\xffz"));
  EXPECT_EQ(ReadThrough(sockets[0], 'z'), "\xff\xffz") << "255 doubled, no offers again";
  ResetEveryState();
  close(sockets[0]);
  close(sockets[1]);
}

}  // namespace
}  // namespace lintel
