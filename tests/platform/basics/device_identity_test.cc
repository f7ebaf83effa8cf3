/*
 * Checks SameDevice, which tells whether two descriptors lead to one device or line, on real
 * kernel objects: ptys, /dev/null, a pipe, a socket pair. The first test runs a table of pairs in
 * its own process. The second needs a controlling terminal of its own, so it works in a forked
 * child that reports by exit status.
 */
#include "platform/basics/device_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace lintel {
namespace {

struct OpenPty {
  int master = -1;
  int slave = -1;
  std::string path;
  OpenPty() {
    char name[256];
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) ADD_FAILURE() << "no pty";
    path = name;
  }
  ~OpenPty() {
    close(master);
    close(slave);
  }
};

// O_NOCTTY keeps a reopened pty from becoming the controlling terminal of the test process.
int Reopen(const std::string& path) { return open(path.c_str(), O_RDWR | O_NOCTTY); }

TEST(DeviceIdentityTest, SameDeviceWhateverTheName) {
  OpenPty a;
  OpenPty b;
  int byPath = Reopen(a.path);
  int byProc = Reopen("/proc/self/fd/" + std::to_string(a.slave));
  int null = Reopen("/dev/null");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  struct Case {
    const char* name;
    int fd;
    int other;
    bool same;
  };
  const Case cases[] = {
      {"a pty by its path", a.slave, byPath, true},
      {"a pty through /proc/self/fd", a.slave, byProc, true},
      {"two ptys", a.slave, b.slave, false},
      // What is written on one side is read on the other: one line.
      {"a pty and its master", a.slave, a.master, true},
      {"a pty and /dev/null", a.slave, null, false},
      {"the two ends of one pipe", pipeFds[0], pipeFds[1], true},
      {"the two ends of a socket pair", sockets[0], sockets[1], false},
      {"a closed descriptor", a.slave, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SameDevice(c.fd, c.other), c.same);
  }
  for (int fd : {byPath, byProc, null, pipeFds[0], pipeFds[1], sockets[0], sockets[1]}) close(fd);
}

// /dev/tty is a device of its own that stands for the controlling terminal:
// its numbers are not the terminal's, its identity is.
TEST(DeviceIdentityTest, DevTtyIsTheControllingTerminal) {
  OpenPty pty;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The order matters: TIOCSCTTY works only for a session leader without a controlling terminal,
    // and /dev/tty opens only once there is one. A forked child leads no process group, so setsid
    // can succeed.
    if (setsid() < 0 || ioctl(pty.slave, TIOCSCTTY, 0) != 0) _exit(2);
    int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) _exit(3);
    struct stat ttyStat, slaveStat;
    fstat(tty, &ttyStat);
    fstat(pty.slave, &slaveStat);
    bool numbersDiffer = ttyStat.st_rdev != slaveStat.st_rdev;
    // Exit 0 needs both halves: different st_rdev numbers and SameDevice still true. 1 means one
    // of them failed, 2 and 3 that the setup did.
    _exit(numbersDiffer && SameDevice(tty, pty.slave) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace lintel
