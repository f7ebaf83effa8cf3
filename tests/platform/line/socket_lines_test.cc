// The caller's line as socket-era hosts hand it over: a descriptor passed
// down (a socket or a terminal) and a connection to the host's own server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/basics/run_time_error.h"
#include "platform/basics/state_reset.h"
#include "platform/line/line_source.h"
#include "platform/line/serial_line.h"
#include "support/carrier_wait.h"
#include "support/loopback_listener.h"
#include "support/read_fd.h"

namespace lintel {
namespace {

void OpenPort1(SerialLine& line) { line.Open(1, 0, 8, 0, 0, 2); }

// Opening port 1 fails as a device error and leaves nothing open.
void ExpectDeviceError(SerialLine& line) {
  try {
    OpenPort1(line);
    ADD_FAILURE() << "opened";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, kDeviceIoError);
  }
  EXPECT_EQ(line.InputFd(), -1);
}

// Reads one byte from the line, waiting up to 5 s for it.
int ReadLineByte(SerialLine& line) {
  for (int waits = 0; waits < 50 && !line.HasInput(); ++waits) {
    pollfd p{line.InputFd(), POLLIN, 0};
    poll(&p, 1, 100);
  }
  return line.ReadByte();
}

// A listening socket on a free loopback port.
struct Server {
  int port = 0;
  int fd = ListenOnLoopback(port);
  ~Server() { close(fd); }
  std::string Setting() const { return "tcp:127.0.0.1:" + std::to_string(port); }
  int Accept() const {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return -1;
    return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  }
};

class SocketLinesTest : public ::testing::Test {
 protected:
  // A port setting that would be refused, to show that it is not used.
  SocketLinesTest() { setenv("LINTEL_COM1", "/dev/null", 1); }
  ~SocketLinesTest() override {
    ResetEveryState();
    unsetenv("LINTEL_COM1");
  }
};

TEST_F(SocketLinesTest, AHandedOverSocketIsTheLineAndStaysOpenAfterIt) {
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
  const int caller = sockets[0];
  const int handle = sockets[1];
  HandOverLine(handle, true);
  PosixSerialLine line;
  OpenPort1(line);

  EXPECT_EQ(line.InputFd(), handle);
  EXPECT_FALSE(line.Reopenable());
  ASSERT_TRUE(line.Send("menu\xff"));
  EXPECT_EQ(ReadFd(caller, 5), "menu\xff") << "the raw line sends bytes as they are";
  ASSERT_EQ(write(caller, "4", 1), 1);
  EXPECT_EQ(ReadLineByte(line), '4');
  line.Close();

  // The host's descriptor is neither closed nor shut down: the host takes the caller back.
  EXPECT_NE(fcntl(handle, F_GETFD), -1);
  ASSERT_EQ(write(handle, "host", 4), 4);
  EXPECT_EQ(ReadFd(caller, 4), "host");

  OpenPort1(line);
  close(caller);
  EXPECT_TRUE(CarrierGoes(line));
  line.Close();
  close(handle);
}

TEST_F(SocketLinesTest, AHandedOverTerminalIsMadeRawAndGivenBackAsFound) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  termios found{};
  ASSERT_EQ(tcgetattr(slave, &found), 0);
  ASSERT_TRUE(found.c_lflag & ECHO);
  HandOverLine(slave, false);
  PosixSerialLine line;
  OpenPort1(line);

  termios during{};
  ASSERT_EQ(tcgetattr(slave, &during), 0);
  EXPECT_FALSE(during.c_lflag & (ECHO | ICANON));
  line.Close();
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, found.c_lflag);
  EXPECT_EQ(after.c_iflag, found.c_iflag);
  EXPECT_EQ(after.c_oflag, found.c_oflag);
  EXPECT_NE(fcntl(slave, F_GETFD), -1);
  close(slave);
  close(master);
}

TEST_F(SocketLinesTest, AHandleThatIsNotOpenIsADeviceErrorAndNothingIsSent) {
  int closed = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(closed, 0);
  close(closed);
  for (int handle : {closed, -1, 99999}) {
    SCOPED_TRACE(handle);
    HandOverLine(handle, true);
    PosixSerialLine line;
    ExpectDeviceError(line);
    EXPECT_TRUE(line.Send("sent"));  // nothing is open, nothing is written
  }
}

TEST_F(SocketLinesTest, TcpLineConnectsToTheHostsServerAndCarriesPlainBytes) {
  Server server;
  setenv("LINTEL_COM1", server.Setting().c_str(), 1);
  PosixSerialLine line;
  OpenPort1(line);
  int host = server.Accept();
  ASSERT_GE(host, 0);

  EXPECT_FALSE(line.Reopenable());
  ASSERT_TRUE(line.Send(std::string("\xff\xfb\x01\r\n", 5)));
  EXPECT_EQ(ReadFd(host, 5), "\xff\xfb\x01\r\n");
  ASSERT_EQ(write(host, "\xff", 1), 1);
  EXPECT_EQ(ReadLineByte(line), 0xff);

  // The host closing its side is a lost carrier; the door's close ends the connection.
  ASSERT_EQ(shutdown(host, SHUT_WR), 0);
  EXPECT_TRUE(CarrierGoes(line));
  line.Close();
  EXPECT_EQ(ReadFd(host, 1), "");
  close(host);
}

size_t KernelQueued(int fd) {
  int queued = 0;
  return ioctl(fd, FIONREAD, &queued) == 0 ? static_cast<size_t>(queued) : 0;
}

// The caller's end of a tcp: line whose keys wait in the door's kernel.
struct TypingCaller {
  Server server;
  int host = -1;

  explicit TypingCaller(PosixSerialLine& line) {
    setenv("LINTEL_COM1", server.Setting().c_str(), 1);
    OpenPort1(line);
    host = server.Accept();
  }
  ~TypingCaller() {
    if (host >= 0) close(host);
  }
  // Types count keys and waits until they have all reached the line's kernel.
  bool TypeAhead(PosixSerialLine& line, size_t count) {
    const int room = static_cast<int>(4 * count);
    setsockopt(line.InputFd(), SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    const std::string keys(count, '9');
    if (write(host, keys.data(), keys.size()) != static_cast<ssize_t>(count)) return false;
    for (int waits = 0; waits < 500 && KernelQueued(line.InputFd()) < count; ++waits) usleep(1000);
    return KernelQueued(line.InputFd()) == count;
  }
  void HangUp() {
    close(host);
    host = -1;
  }
};

constexpr size_t kTypedAhead = 256 * 1024;

TEST_F(SocketLinesTest, TypedAheadKeysAreTakenAtMost64KBAheadAndAFlushDropsTheKernelsPartToo) {
  PosixSerialLine line;
  TypingCaller caller(line);
  ASSERT_GE(caller.host, 0);
  ASSERT_TRUE(caller.TypeAhead(line, kTypedAhead));

  ASSERT_TRUE(line.HasInput());
  size_t taken = 0;
  while (line.HasBufferedInput() && line.ReadByte() == '9') ++taken;
  EXPECT_GT(taken, 0u);
  EXPECT_LE(taken, 65536u) << "more than 64 KB was taken ahead of the door";
  EXPECT_EQ(KernelQueued(line.InputFd()), kTypedAhead - taken);

  line.FlushInput();
  EXPECT_FALSE(line.HasBufferedInput());
  EXPECT_EQ(KernelQueued(line.InputFd()), 0u) << "the kernel's queue was left";
  EXPECT_TRUE(line.CarrierPresent());
}

// However much input waits in the kernel, a closed connection is seen at
// the first look, not once the door has read its way to the end.
TEST_F(SocketLinesTest, AHangUpBehindQueuedInputIsCarrierLossAtOnce) {
  PosixSerialLine line;
  TypingCaller caller(line);
  ASSERT_GE(caller.host, 0);
  ASSERT_TRUE(caller.TypeAhead(line, kTypedAhead));
  ASSERT_TRUE(line.HasInput());
  caller.HangUp();
  pollfd p{line.InputFd(), POLLRDHUP, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);

  EXPECT_GT(KernelQueued(line.InputFd()), kTypedAhead / 2);
  EXPECT_FALSE(line.CarrierPresent());
}

TEST_F(SocketLinesTest, TcpLineThatCannotConnectIsADeviceError) {
  std::string refusing;
  {
    Server gone;
    refusing = gone.Setting();
  }
  for (const std::string& setting :
       {refusing, std::string("tcp:"), std::string("tcp:127.0.0.1"),
        std::string("tcp:127.0.0.1:no-such-service"), std::string("tcp::23")}) {
    SCOPED_TRACE(setting);
    setenv("LINTEL_COM1", setting.c_str(), 1);
    PosixSerialLine line;
    ExpectDeviceError(line);
  }
}

}  // namespace
}  // namespace lintel
