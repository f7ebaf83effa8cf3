/*
 * Checks how TelnetWanted weighs the kind of descriptor, the drop file's word and LINTEL_TELNET
 * against each other. Lines opens a real socket pair, pipe and pty, and one table of cases runs
 * over them. The variable is shared by the whole process, so it is set or cleared before each call
 * and cleared again at the end.
 */
#include "platform/line/telnet_wanted.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace lintel {
namespace {

// One descriptor of each kind a caller's line can be, closed at the end.
struct Lines {
  int sockets[2] = {-1, -1};
  int pipes[2] = {-1, -1};
  int ptyMaster = posix_openpt(O_RDWR | O_NOCTTY);
  int ptySlave = -1;

  Lines() {
    EXPECT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, sockets));
    EXPECT_EQ(0, pipe(pipes));
    // A step that fails leaves ptySlave at -1, which the check below reports.
    if (ptyMaster >= 0 && grantpt(ptyMaster) == 0 && unlockpt(ptyMaster) == 0) {
      ptySlave = open(ptsname(ptyMaster), O_RDWR | O_NOCTTY);
    }
    EXPECT_GE(ptySlave, 0);
  }
  ~Lines() {
    for (int fd : {sockets[0], sockets[1], pipes[0], pipes[1], ptyMaster, ptySlave}) {
      if (fd >= 0) close(fd);
    }
  }
};

TEST(TelnetWantedTest, SocketsTheDropFileCallsTelnetUnlessTheEnvironmentDecides) {
  Lines lines;
  const int socket = lines.sockets[0], pty = lines.ptySlave, pipe = lines.pipes[0];
  struct Case {
    const char* name;
    int fd;
    bool dropFileSaysTelnet;
    const char* setting;  // LINTEL_TELNET, nullptr when unset
    bool wanted;
  };
  // A setting of 1 or 0 wins over both other facts; with "yes", an empty value or none, true needs
  // a socket and the drop file's word together.
  const Case cases[] = {
      {"telnet socket", socket, true, nullptr, true},
      {"socket not called telnet", socket, false, nullptr, false},
      {"pty called telnet", pty, true, nullptr, false},
      {"pipe called telnet", pipe, true, nullptr, false},
      {"closed descriptor called telnet", -1, true, nullptr, false},
      {"off for a telnet socket", socket, true, "0", false},
      {"on for a plain socket", socket, false, "1", true},
      {"on for a pty", pty, false, "1", true},
      {"on for a pipe", pipe, false, "1", true},
      {"other values decide nothing", socket, true, "yes", true},
      {"empty decides nothing", pty, true, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.setting != nullptr) {
      setenv("LINTEL_TELNET", c.setting, 1);
    } else {
      // A value inherited from the environment would otherwise decide the rows that expect none.
      unsetenv("LINTEL_TELNET");
    }
    EXPECT_EQ(c.wanted, TelnetWanted(c.fd, c.dropFileSaysTelnet));
  }
  unsetenv("LINTEL_TELNET");
}

}  // namespace
}  // namespace lintel
