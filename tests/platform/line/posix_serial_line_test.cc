/*
 * Runs PosixSerialLine against real pseudo-terminals, with the test as the caller on the master
 * side and the line opening the slave named by LINTEL_COM1. Data is checked in both directions,
 * then hang-ups, the restoring of terminal settings, and opens that must be refused. Cases that
 * need the line on standard input and output run in a forked child, which reports through its exit
 * status. The environment variables are shared by the whole process, so the tests clear what they
 * set.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/basics/run_time_error.h"
#include "platform/line/serial_line.h"
#include "platform/machine/clock.h"
#include "platform/machine/events.h"
#include "platform/machine/services.h"
#include "support/read_fd.h"
#include "support/stdio_child.h"

namespace lintel {
namespace {

// A pty whose slave is named by LINTEL_COM1; the test plays the caller on the master.
struct Pty {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  std::string slave;

  Pty() {
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
      ADD_FAILURE() << "no pty: " << std::strerror(errno);
      return;
    }
    // Copied into a string because ptsname returns a buffer that a later call may overwrite. The
    // slave can be opened only after the unlock above.
    slave = ptsname(master);
    setenv("LINTEL_COM1", slave.c_str(), 1);
  }
  ~Pty() {
    HangUp();
    unsetenv("LINTEL_COM1");
  }
  void HangUp() {
    if (master >= 0) close(master);
    // Lets the destructor call this again after a test has hung up. Closing the same number twice
    // could hit a descriptor opened in between.
    master = -1;
  }
  // O_NOCTTY keeps the slave from becoming the test's controlling terminal, where a hang-up would
  // send the test a signal.
  int OpenSlave() const { return open(slave.c_str(), O_RDWR | O_NOCTTY); }
};

std::string AllByteValues() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

std::string ReadLine(PosixSerialLine& line, size_t count) {
  std::string got;
  while (got.size() < count) {
    if (!line.HasInput()) {
      pollfd p{line.InputFd(), POLLIN, 0};
      // Waits up to five seconds for each gap in the input. On a timeout the text so far is
      // returned short, and the caller's comparison fails instead of the test hanging.
      if (poll(&p, 1, 5000) <= 0) break;
      continue;
    }
    got += static_cast<char>(line.ReadByte());
  }
  return got;
}

void Open(PosixSerialLine& line, int16_t port, int32_t rate = 0) { line.Open(port, 0, 8, 0, rate, 2); }

TEST(PosixSerialLineTest, EveryByteValuePassesBothWaysUnchanged) {
  Pty pty;
  PosixSerialLine line;
  Open(line, 1);
  const std::string bytes = AllByteValues();

  ASSERT_EQ(write(pty.master, bytes.data(), bytes.size()), 256);
  EXPECT_EQ(ReadLine(line, 256), bytes);
  EXPECT_EQ(line.ReadByte(), -1);

  // An echo of the input, or CR/LF added on output, would arrive here first.
  EXPECT_TRUE(line.Send(bytes));
  EXPECT_EQ(ReadFd(pty.master, 256), bytes);
  EXPECT_TRUE(line.CarrierPresent());
}

TEST(PosixSerialLineTest, FlushInputDropsWhatTheKernelHolds) {
  Pty pty;
  PosixSerialLine line;
  Open(line, 1);
  ASSERT_EQ(write(pty.master, "typed ahead", 11), 11);
  pollfd p{line.InputFd(), POLLIN, 0};
  // Waiting until the bytes are readable matters: a flush that ran before they arrived would prove
  // nothing.
  ASSERT_EQ(poll(&p, 1, 5000), 1);

  line.FlushInput();
  EXPECT_FALSE(line.HasInput());
  EXPECT_EQ(line.ReadByte(), -1);
}

TEST(PosixSerialLineTest, HungUpPeerIsCarrierLossForEveryProbe) {
  struct Case {
    const char* probe;
    bool (*run)(PosixSerialLine&);
  } cases[] = {
      {"CarrierPresent", [](PosixSerialLine& l) { return l.CarrierPresent(); }},
      {"Send", [](PosixSerialLine& l) { return l.Send("anyone there?"); }},
      {"HasInput", [](PosixSerialLine& l) { return l.HasInput(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    // Each probe gets its own pty and line, so it is the first call to meet the hang-up and cannot
    // lean on what an earlier probe noticed.
    Pty pty;
    PosixSerialLine line;
    Open(line, 1);
    pty.HangUp();
    EXPECT_FALSE(c.run(line));
    EXPECT_FALSE(line.CarrierPresent());
    EXPECT_FALSE(line.Send("x"));
  }
}

TEST(PosixSerialLineTest, CloseLeavesTheSettingsAsFoundAndNeverHangsUpWhileOpen) {
  struct Case {
    const char* name;
    int32_t rate;
    int opens;
    speed_t speedWhileOpen;
  } cases[] = {
      {"rate 0 keeps the speed", 0, 1, B9600},
      {"a rate sets the speed", 19200, 1, B19200},
      {"opened twice", 0, 2, B9600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    // Terminal settings belong to the terminal and not to one descriptor, so this second
    // descriptor sees what the line changes. It also keeps the slave open after the line closes,
    // so the settings can still be read.
    int observer = pty.OpenSlave();
    ASSERT_GE(observer, 0);
    termios found{};
    ASSERT_EQ(tcgetattr(observer, &found), 0);
    // Hang-up on close and unusual VMIN and VTIME values are set beforehand, so that a Close which
    // restored mere defaults would be caught.
    found.c_cflag |= HUPCL;
    found.c_cc[VMIN] = 3;
    found.c_cc[VTIME] = 7;
    cfsetspeed(&found, B9600);
    ASSERT_EQ(tcsetattr(observer, TCSANOW, &found), 0);
    // Read back because tcsetattr reports success even if it could apply only some of the changes.
    // The comparison needs what the terminal really holds.
    ASSERT_EQ(tcgetattr(observer, &found), 0);

    PosixSerialLine line;
    // In the case opened twice, the second Open finds settings the first one altered. Saving those
    // as the original would make the comparison after Close fail.
    for (int i = 0; i < c.opens; ++i) Open(line, 1, c.rate);
    termios open{};
    ASSERT_EQ(tcgetattr(observer, &open), 0);
    EXPECT_EQ(open.c_cflag & HUPCL, 0u);
    EXPECT_NE(open.c_cflag & CLOCAL, 0u);
    EXPECT_NE(open.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(cfgetospeed(&open), c.speedWhileOpen);
    line.Close();

    termios after{};
    ASSERT_EQ(tcgetattr(observer, &after), 0);
    EXPECT_EQ(after.c_iflag, found.c_iflag);
    EXPECT_EQ(after.c_oflag, found.c_oflag);
    EXPECT_EQ(after.c_cflag, found.c_cflag);
    EXPECT_EQ(after.c_lflag, found.c_lflag);
    EXPECT_EQ(std::memcmp(after.c_cc, found.c_cc, sizeof found.c_cc), 0);
    EXPECT_EQ(cfgetispeed(&after), cfgetispeed(&found));
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&found));
    close(observer);
  }
}

TEST(PosixSerialLineTest, PortZeroOpensNothing) {
  Pty pty;
  int observer = pty.OpenSlave();
  ASSERT_GE(observer, 0);
  PosixSerialLine line;
  Open(line, 0);
  EXPECT_TRUE(line.Send("lost"));
  EXPECT_FALSE(line.HasInput());
  EXPECT_TRUE(line.CarrierPresent());
  EXPECT_EQ(line.InputFd(), -1);
  // A marker written straight to the slave. If the earlier Send had reached the pty, the first
  // four bytes at the master would be "lost" and not "mark".
  ASSERT_EQ(write(observer, "mark", 4), 4);
  EXPECT_EQ(ReadFd(pty.master, 4), "mark");
  close(observer);
}

TEST(PosixSerialLineTest, DevicePathComesFromTheEnvironmentAndIsStdioWhenUnset) {
  unsetenv("LINTEL_COM3");
  EXPECT_EQ(SerialDevicePath(1), "stdio");
  EXPECT_EQ(SerialDevicePath(3), "stdio");
  setenv("LINTEL_COM3", "/dev/ttyS2", 1);
  EXPECT_EQ(SerialDevicePath(3), "/dev/ttyS2");
  unsetenv("LINTEL_COM3");
}

// A named line that is no terminal would be read as keys and written over.
TEST(PosixSerialLineTest, NamedLineThatIsNoTerminalIsRefusedUntouched) {
  char scratch[] = "/tmp/lintel-line-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const std::string directory = scratch;
  const std::string file = directory + "/COM1";
  const std::string fifo = directory + "/fifo";
  {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(write(fd, "host data", 9), 9);
    close(fd);
  }
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {file, directory, fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    setenv("LINTEL_COM1", path.c_str(), 1);
    PosixSerialLine line;
    try {
      Open(line, 1);
      ADD_FAILURE() << "opened";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code, kDeviceIoError);
    }
    EXPECT_EQ(line.InputFd(), -1);
    EXPECT_TRUE(line.Send("sent"));  // nothing is open, nothing is written
  }
  unsetenv("LINTEL_COM1");
  int fd = open(file.c_str(), O_RDONLY);
  char contents[32] = {};
  // Nine bytes are the whole of "host data", so a longer count would reveal appended output. The
  // zeroed buffer ends the text for the comparison below.
  EXPECT_EQ(read(fd, contents, sizeof contents), 9);
  EXPECT_STREQ(contents, "host data");
  close(fd);
  unlink(file.c_str());
  unlink(fifo.c_str());
  rmdir(directory.c_str());
}

TEST(PosixSerialLineTest, StdioUsesStandardInputAndOutputAndLeavesThemOpen) {
  Pty pty;
  int slave = pty.OpenSlave();
  ASSERT_GE(slave, 0);
  pid_t child = ForkOnStdio(slave, pty.master, [] {
    PosixSerialLine line;
    Open(line, 1);
    bool ok = line.InputFd() == 0 && line.Send("hello ");
    line.Close();
    // F_GETFD fails on a closed descriptor, which tests standard input, and the write tests
    // standard output. The parent then expects 16 bytes: 6 from the line and 10 from here.
    ok = ok && fcntl(0, F_GETFD) != -1 && write(1, "still open", 10) == 10;
    return ok ? 0 : 1;
  });
  ASSERT_GE(child, 0);
  EXPECT_EQ(ReadFd(pty.master, 16), "hello still open");
  EXPECT_EQ(ExitStatus(child), 0);
  close(slave);
}

// A caller who stops reading on a pty the host handed over, blocking as the
// host left it: the send never blocks in a write, and gives up once an ending
// is due.
TEST(PosixSerialLineTest, AFullLineHandedOverBlockingNeverHoldsASend) {
  Pty pty;
  int slave = pty.OpenSlave();
  ASSERT_GE(slave, 0);
  pid_t child = ForkOnStdio(slave, pty.master, [] {
    RealClock clock;
    // The clock and the ending test are installed in the child alone, so they end with it and do
    // not reach the other tests.
    InstallServices(Services{.clock = &clock});
    SetCallEndingTest([](double) { return true; });
    PosixSerialLine line;
    Open(line, 1);
    // One mebibyte is far more than a pty buffers, and nobody reads the master, so the send must
    // run into a full line. The ending test answers true at once, which lets it give up.
    bool gaveUp = !line.Send(std::string(1 << 20, 'x'));
    // O_NONBLOCK belongs to the open file description, which the host's copies of the descriptor
    // share. Setting it here would change the host's own reads and writes.
    bool stillBlocking = (fcntl(1, F_GETFL) & O_NONBLOCK) == 0;
    line.Close();
    return gaveUp && stillBlocking ? 0 : 1;
  });
  ASSERT_GE(child, 0);
  EXPECT_EQ(ExitStatus(child), 0) << "the send gave up, the host's descriptor left blocking";
  close(slave);
}

TEST(PosixSerialLineTest, BadPortsRaiseRunTimeErrors) {
  struct Case {
    const char* name;
    int16_t port;
    const char* device;
    int32_t rate;
    int16_t code;
  } cases[] = {
      {"missing device", 2, "/dev/lintel-no-such-line", 0, kFileNotFound},
      {"port above 4", 5, nullptr, 0, kIllegalFunctionCall},
      {"negative port", -1, nullptr, 0, kIllegalFunctionCall},
      {"unknown rate", 1, nullptr, 12345, kIllegalFunctionCall},
  };
  // Gives port 1 a real terminal, so in the last case the rate of 12345 is the only thing wrong.
  Pty pty;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.device != nullptr) setenv("LINTEL_COM2", c.device, 1);
    PosixSerialLine line;
    try {
      Open(line, c.port, c.rate);
      ADD_FAILURE() << "opened";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code, c.code);
    }
    // A refused open must leave no descriptor behind, whichever check refused it.
    EXPECT_EQ(line.InputFd(), -1);
    unsetenv("LINTEL_COM2");
  }
}

}  // namespace
}  // namespace lintel
