/*
 * Checks how a setting text is split into the parts of a LineSource, and how SourceForPort chooses
 * between a line handed over by the host and the port's environment variable. HandOverLine leaves
 * state behind that lasts across calls, so the second test ends by resetting it and clearing its
 * variables.
 */
#include "platform/line/line_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/basics/state_reset.h"

namespace lintel {
namespace {

TEST(LineSourceTest, SettingsNameStandardStreamsDevicesAndTheHostsServer) {
  struct Case {
    const char* setting;
    LineKind kind;
    const char* path;
    const char* host;
    const char* service;
  };
  const Case cases[] = {
      {"stdio", LineKind::Stdio, "", "", ""},
      {"/dev/ttyS0", LineKind::Device, "/dev/ttyS0", "", ""},
      {"tcp", LineKind::Device, "tcp", "", ""},  // a file of that name, not a server
      {"tcp:127.0.0.1:5000", LineKind::Tcp, "", "127.0.0.1", "5000"},
      {"tcp:bbs.example.org:2323", LineKind::Tcp, "", "bbs.example.org", "2323"},
      {"tcp:[::1]:5000", LineKind::Tcp, "", "::1", "5000"},
      {"tcp:::1:5000", LineKind::Tcp, "", "::1", "5000"},
      {"tcp:localhost", LineKind::Tcp, "", "localhost", ""},  // no port: the connect fails
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // The port follows the last colon: ::1:5000 gives host ::1 and service 5000. Brackets around
    // the host are taken off.
    LineSource source = ParseLineSetting(c.setting);
    EXPECT_EQ(source.kind, c.kind);
    EXPECT_EQ(source.path, c.path);
    EXPECT_EQ(source.host, c.host);
    EXPECT_EQ(source.service, c.service);
    EXPECT_FALSE(source.telnetCall);
  }
}

TEST(LineSourceTest, AHandedOverLineServesEveryPortWhateverTheSettingSays) {
  setenv("LINTEL_COM1", "tcp:127.0.0.1:5000", 1);
  setenv("LINTEL_COM2", "/dev/ttyS1", 1);
  EXPECT_EQ(SourceForPort(1).kind, LineKind::Tcp);

  HandOverLine(7, true);
  // Port 3 gets no setting in this test, yet must report the same descriptor as the two ports that
  // have one.
  for (int port : {1, 2, 3}) {
    SCOPED_TRACE(port);
    LineSource source = SourceForPort(port);
    EXPECT_EQ(source.kind, LineKind::Inherited);
    EXPECT_EQ(source.fd, 7);
    EXPECT_TRUE(source.telnetCall);
  }
  HandOverLine(0, false);
  EXPECT_EQ(SourceForPort(1).kind, LineKind::Stdio) << "handle 0 is standard input and output";
  EXPECT_FALSE(SourceForPort(1).telnetCall);

  // Handle -1 names no line: the setting gives it, and the call stays a telnet call.
  HandOverLine(-1, true);
  EXPECT_EQ(SourceForPort(1).kind, LineKind::Tcp);
  EXPECT_EQ(SourceForPort(1).service, "5000");
  EXPECT_TRUE(SourceForPort(1).telnetCall);
  EXPECT_EQ(SourceForPort(2).path, "/dev/ttyS1");

  // The variables are still set here, so port 2 falling back to its device shows that the reset
  // dropped the handed-over state.
  ResetEveryState();
  EXPECT_EQ(SourceForPort(2).kind, LineKind::Device);
  unsetenv("LINTEL_COM1");
  unsetenv("LINTEL_COM2");
}

}  // namespace
}  // namespace lintel
