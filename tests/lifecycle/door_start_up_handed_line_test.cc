// The start-up of a DOOR32.SYS call: the handle the host wrote is the line
// every port opens, and comm type 2 calls it a telnet line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dropfiles/text_drop_file_fixtures.h"
#include "lintel/lifecycle/door_start_up.h"
#include "platform/basics/command_line.h"
#include "platform/basics/state_reset.h"
#include "platform/line/line_source.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// Sets a device for port 1 in the environment before each test, so that a handle from the drop
// file has a competing setting to win over. The destructor removes it again, since the environment
// outlives the test.
class HandedLineStartUpTest : public FakePlatformTest {
 protected:
  HandedLineStartUpTest() { setenv("LINTEL_COM1", "/dev/ttyS9", 1); }
  ~HandedLineStartUpTest() override { unsetenv("LINTEL_COM1"); }

  void StartWith(const std::string& dropFile, const std::string& contents) {
    WriteFile(dropFile, contents);
    WriteFile("door.cfg", dropFile + "\r\nHost\r\nA\r\nB\r\nARG,Y\r\n");
    SetCommandLine(ParseCommandLine({"door.cfg"}));
    DoorStartUp();
  }
};

TEST_F(HandedLineStartUpTest, Door32SysHandlesAreTheLineWhateverThePortSettingSays) {
  struct Case {
    const char* commType;
    const char* handle;
    LineKind kind;
    int fd;
    bool telnetCall;
  };
  // A handle above 0 is inherited under its own number; handle 0 means the standard streams and
  // leaves fd at -1. The comm type changes only telnetCall.
  const Case cases[] = {
      {"2", "5", LineKind::Inherited, 5, true},
      {"1", "7", LineKind::Inherited, 7, false},
      {"2", "0", LineKind::Stdio, -1, true},
      {"1", "0", LineKind::Stdio, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("comm type ") + c.commType + ", handle " + c.handle);
    // The handed line is global state and would otherwise carry over from the case before.
    ResetEveryState();
    StartWith("DOOR32.SYS", JoinLines({c.commType, c.handle, "0", "Host", "27", "John Doe",
                                       "Zaphod", "50", "45", "1", "3"}, "\n"));
    // The port opened is 1 for every handle; the handle only decides what SourceForPort gives for
    // that port.
    EXPECT_EQ(serial.lastOpenArguments, (std::vector<int>{1, 0, 8, 0, 0, 2}));
    LineSource source = SourceForPort(1);
    EXPECT_EQ(source.kind, c.kind);
    EXPECT_EQ(source.fd, c.fd);
    EXPECT_EQ(source.telnetCall, c.telnetCall);
  }
}

// A DORINFO file carries no handle, so port 1 falls back to the device in LINTEL_COM1.
TEST_F(HandedLineStartUpTest, OtherDropFilesLeaveThePortToItsSetting) {
  StartWith("DORINFO1.DEF", JoinLines({"DEMO BBS", "SAM", "SYSOP", "COM1", "2400 BAUD,N,8,1", "0",
                                       "JOHN", "DOE", "TOWN", "1", "50", "45"}));
  EXPECT_EQ(serial.lastOpenArguments.at(0), 1);
  EXPECT_EQ(SourceForPort(1).kind, LineKind::Device);
}

}  // namespace
}  // namespace lintel
