// A connect to a server that does not answer ends at once for a hang-up
// signal, whether the signal came before the wait or during it.
#include "platform/line/tcp_connect.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/basics/state_reset.h"
#include "platform/machine/events.h"
#include "support/full_server.h"

namespace lintel {
namespace {

class TcpConnectTest : public ::testing::Test {
 protected:
  TcpConnectTest() { InstallSignalHandlers(); }
  ~TcpConnectTest() override { ResetEveryState(); }
};

TEST_F(TcpConnectTest, AHangUpSignalEndsTheAttemptInsteadOfTheTimeOut) {
  struct {
    const char* name;
    int signal;
    int afterMs;  // -1: before the connect starts
  } cases[] = {{"SIGTERM before", SIGTERM, -1}, {"SIGHUP during the wait", SIGHUP, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEveryState();
    FullServer server;
    std::thread signaller;
    if (c.afterMs < 0) {
      kill(getpid(), c.signal);
    } else {
      // Any thread may take the signal: the connect's wait must wake anyway.
      signaller = std::thread([&c] {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
        kill(getpid(), c.signal);
      });
    }
    int fd = ConnectTcp("127.0.0.1", std::to_string(server.port()));
    int error = errno;
    if (signaller.joinable()) signaller.join();
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, EINTR) << "not the time-out: " << std::strerror(error);
    if (fd >= 0) close(fd);
  }
}

}  // namespace
}  // namespace lintel
