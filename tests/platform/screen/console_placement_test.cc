#include "platform/screen/console_placement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/line/terminal_lock.h"
#include "platform/machine/placed_console.h"
#include "platform/terminal/screen_model.h"
#include "support/stdio_child.h"

namespace lintel {
namespace {

TEST(ConsolePlacementTest, SiteBySettingAndWhereTheCallerIs) {
  struct Case {
    const char* name;
    PlacementFacts facts;  // setting, caller on the standard streams, named device, terminal
    ConsoleSite site;
  };
  const Case cases[] = {
      {"nothing named, a local call", {"", false, false, true}, ConsoleSite::Headless},
      {"nothing named, the caller on a device named", {"", false, true, true},
       ConsoleSite::StandardStreams},
      {"nothing named, a device named, no terminal", {"", false, true, false}, ConsoleSite::Headless},
      {"nothing named, the caller on them", {"", true, false, true}, ConsoleSite::Headless},
      {"stdio, a local call", {"stdio", false, false, true}, ConsoleSite::StandardStreams},
      {"stdio, no terminal", {"stdio", false, false, false}, ConsoleSite::Headless},
      {"stdio, the caller on them", {"stdio", true, false, true}, ConsoleSite::CallersLine},
      {"a terminal named, a local call", {"/dev/pts/9", false, false, true},
       ConsoleSite::NamedTerminal},
      {"a terminal named, the caller on them", {"/dev/pts/9", true, false, true},
       ConsoleSite::NamedTerminal},
      {"none on a local call", {"none", false, false, true}, ConsoleSite::Headless},
      {"none, a device named", {"none", false, true, true}, ConsoleSite::Headless},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseConsoleSite(c.facts), c.site);
  }
}

TEST(ConsolePlacementTest, CallerDescriptorsPresumeStandardStreamsUntilKnown) {
  using Fds = std::vector<int>;
  EXPECT_EQ(CallerDescriptors(false, false, -1), (Fds{0, 1})) << "before the call is known";
  EXPECT_EQ(CallerDescriptors(true, true, -1), Fds{}) << "a local call";
  EXPECT_EQ(CallerDescriptors(true, false, -1), (Fds{0, 1})) << "a remote call on no port";
  EXPECT_EQ(CallerDescriptors(true, false, 0), (Fds{0, 1})) << "standard input and output";
  EXPECT_EQ(CallerDescriptors(true, false, 5), Fds{5}) << "a serial device";
}

// The real console in a child process whose standard streams are the
// caller's pty (as a Linux host starts a door), with standard error on a pipe
// or on the caller's pty. The child reports what it found as its exit status.
class PlacedConsoleTest : public ::testing::Test {
 protected:
  PlacedConsoleTest() {
    char name[256];
    if (openpty(&callerMaster_, &callerSlave_, name, nullptr, nullptr) != 0) ADD_FAILURE();
    if (openpty(&sysopMaster_, &sysopSlave_, name, nullptr, nullptr) != 0) ADD_FAILURE();
    sysopPath_ = name;
    if (pipe(errors_) != 0) ADD_FAILURE();
    for (int fd : {callerMaster_, sysopMaster_, errors_[0]}) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
  }
  ~PlacedConsoleTest() override {
    for (int fd : {callerMaster_, callerSlave_, sysopMaster_, sysopSlave_, errors_[0], errors_[1]}) {
      close(fd);
    }
  }

  // Runs body in a child on the caller's pty with LINTEL_CONSOLE as given
  // (nullptr: unset); the child's exit status, or -1.
  int InChild(const char* console, bool stderrOnCallersLine, const std::function<int()>& body) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
      // The caller's pty is the child's controlling terminal, as under a host.
      setsid();
      ioctl(callerSlave_, TIOCSCTTY, 0);
      dup2(callerSlave_, 0);
      dup2(callerSlave_, 1);
      dup2(stderrOnCallersLine ? callerSlave_ : errors_[1], 2);
      if (console != nullptr) setenv("LINTEL_CONSOLE", console, 1); else unsetenv("LINTEL_CONSOLE");
      setenv("TERM", "vt100", 1);
      _exit(body());
    }
    return ExitStatus(child);
  }

  static std::string Drain(int fd) {
    std::string got;
    char chunk[4096];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) got.append(chunk, n);
    return got;
  }
  std::string CallerGot() { return Drain(callerMaster_); }
  std::string SysopGot() { return Drain(sysopMaster_); }
  std::string ErrorsGot() { return Drain(errors_[0]); }

  int callerMaster_ = -1, callerSlave_ = -1, sysopMaster_ = -1, sysopSlave_ = -1;
  int errors_[2] = {-1, -1};
  std::string sysopPath_;
};

// A remote call on standard input and output, the console placed and then
// used as the door uses it: a frame presented, a message told.
int PlaceForACallerOnStdio() {
  PosixProcessRunner processes;
  PlacedConsole console(processes);
  console.Tell("before the call is known\n");
  console.PlaceFor(false, 0, false);
  ScreenModel screen;
  screen.Write("MENU");
  console.Present(screen);
  console.Tell("told\n");
  return console.InputFd() >= 0 ? 1 : 0;  // 1: drawn somewhere, 0: headless
}

TEST_F(PlacedConsoleTest, CallerOnStdioGetsNoConsoleAndNothingOnStandardError) {
  struct Case {
    const char* name;
    const char* console;
    bool stderrOnCallersLine;
    const char* told;  // what standard error gets, when it is not the caller's
  };
  const Case cases[] = {
      {"nothing named", nullptr, false, "before the call is known\ntold\n"},
      {"none", "none", false, "before the call is known\ntold\n"},
      {"standard error on the caller's line", nullptr, true, ""},
      {"the caller's line by /proc", "/proc/self/fd/0", false, "is the caller's line"},
      {"the caller's line as /dev/tty", "/dev/tty", false, "is the caller's line"},
      {"no such terminal", "/dev/lintel-no-such-terminal", false, "cannot be opened"},
      {"no terminal", "/dev/null", false, "is not a terminal"},
      {"stdio", "stdio", false, "LINTEL_CONSOLE=stdio is the caller's line"},
      {"refused with standard error on the caller's line", "/dev/tty", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InChild(c.console, c.stderrOnCallersLine, PlaceForACallerOnStdio), 0) << "headless";
    EXPECT_EQ(CallerGot(), "");
    std::string errors = ErrorsGot();
    if (*c.told == '\0') {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_NE(errors.find(c.told), std::string::npos) << errors;
    }
  }
}

TEST_F(PlacedConsoleTest, NamedTerminalShowsTheConsoleAndTheCallerNothing) {
  EXPECT_EQ(InChild(sysopPath_.c_str(), false, PlaceForACallerOnStdio), 1);
  EXPECT_EQ(CallerGot(), "");
  EXPECT_NE(SysopGot().find("MENU"), std::string::npos);
  EXPECT_EQ(ErrorsGot(), "before the call is known\ntold\n");
}

TEST_F(PlacedConsoleTest, StandardStreamsAreDrawnOnOnlyWhereTheSysopIs) {
  struct Case {
    const char* name;
    const char* console;
    bool local;
    bool namedDevice;  // else the caller is on an inherited terminal
    bool drawn;
  };
  const Case cases[] = {
      {"a local call, stdio named", "stdio", true, false, true},
      {"a local call, nothing named", nullptr, true, false, false},
      {"the caller on a device named", nullptr, false, true, true},
      {"the caller on a terminal handed over", nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Here the pty on the standard streams is the sysop's, and the other
    // one the caller's line.
    int drawn = InChild(c.console, false, [&] {
      int callersLine = c.local ? -1 : open(sysopPath_.c_str(), O_RDWR | O_NOCTTY);
      PosixProcessRunner processes;
      PlacedConsole console(processes);
      console.PlaceFor(c.local, callersLine, c.namedDevice);
      ScreenModel screen;
      screen.Write("MENU");
      console.Present(screen);
      return console.InputFd() == 0 ? 1 : 0;
    });
    EXPECT_EQ(drawn, c.drawn ? 1 : 0);
    EXPECT_EQ(CallerGot().find("MENU") != std::string::npos, c.drawn);
    EXPECT_EQ(SysopGot(), "") << "nothing on the caller's line";
    ErrorsGot();
  }
}

// Another call holds the sysop's pty (as its caller's line or its console):
// a console named there is refused, as the caller's line would be.
TEST_F(PlacedConsoleTest, ATerminalAnotherCallHoldsIsRefused) {
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(ready[0]);
    close(release[1]);
    char byte = HoldTerminal(sysopSlave_) && HoldTerminal(sysopSlave_) ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    [[maybe_unused]] ssize_t ended = read(release[0], &byte, 1);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y') << "a call holds its own terminal, and again";

  EXPECT_EQ(InChild(sysopPath_.c_str(), false, PlaceForACallerOnStdio), 0) << "headless";
  EXPECT_NE(ErrorsGot().find("is held by another call"), std::string::npos);
  EXPECT_EQ(SysopGot(), "") << "nothing drawn on the other call's terminal";
  EXPECT_EQ(InChild(nullptr, false, [&] { return HoldTerminal(sysopSlave_) ? 0 : 1; }), 1);

  close(release[1]);
  close(ready[0]);
  EXPECT_EQ(ExitStatus(holder), 0);
  EXPECT_EQ(InChild(nullptr, false, [&] { return HoldTerminal(sysopSlave_) ? 0 : 1; }), 0)
      << "free again once that call has ended";
}

// A terminal that cannot carry the console leaves it headless, and the sysop
// is told why on standard error.
TEST_F(PlacedConsoleTest, ATerminalThatCannotCarryTheConsoleIsSaidSo) {
  struct Case {
    const char* name;
    const char* term;  // nullptr: unset
    bool local;        // else the caller is on standard input and output
    const char* told;
  };
  const Case cases[] = {
      {"TERM unset, local call", nullptr, true,
       "Lintel: the local console is headless: TERM is not set\n"},
      {"no cursor addressing, local call", "dumb", true,
       "Lintel: the local console is headless: TERM=dumb has no cursor addressing\n"},
      {"unknown type, local call", "lintel-no-such\033[2J", true,
       "Lintel: the local console is headless: TERM=lintel-no-such?[2J is a terminal type this "
       "system does not know\n"},
      {"no cursor addressing, named terminal", "dumb", false, "cannot be drawn on: TERM=dumb "
       "has no cursor addressing; the local console stays headless\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int terminal = c.local ? callerSlave_ : sysopSlave_;
    termios before{};
    tcgetattr(terminal, &before);
    int drawn = InChild(c.local ? "stdio" : sysopPath_.c_str(), false, [&] {
      if (c.term != nullptr) setenv("TERM", c.term, 1); else unsetenv("TERM");
      PosixProcessRunner processes;
      PlacedConsole console(processes);
      console.PlaceFor(c.local, c.local ? -1 : 0, false);
      ScreenModel screen;
      screen.Write("MENU");
      console.Present(screen);
      return console.InputFd() >= 0 ? 1 : 0;
    });
    EXPECT_EQ(drawn, 0) << "headless";
    EXPECT_EQ(CallerGot(), "");
    EXPECT_EQ(SysopGot(), "");
    termios after{};
    tcgetattr(terminal, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "the terminal's modes are put back";
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    const std::string errors = ErrorsGot();
    if (c.local) {
      EXPECT_EQ(errors, c.told);
    } else {
      EXPECT_NE(errors.find(c.told), std::string::npos) << errors;
    }
  }
}

}  // namespace
}  // namespace lintel
