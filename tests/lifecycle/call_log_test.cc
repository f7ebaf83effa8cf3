// What a call leaves in the system log: its start (node, drop file, caller,
// local or remote, line, console), its end (how, minutes, status), each
// failure; and never a control character of a host's or a caller's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dropfiles/door_sys_fixture.h"
#include "lifecycle/run_guard.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_shutdown.h"
#include "lintel/lifecycle/door_start_up.h"
#include "lintel/lifecycle/error_trap.h"
#include "platform/basics/command_line.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/system_log.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// Runs whole calls against a fake system log and sorts what was logged by level. The log keeps
// growing, so a test making several calls clears it between them.
class CallLogTest : public FakePlatformTest {
 protected:
  // A call from a DOOR.SYS of these lines, started and ended by the caller.
  void CallAndLeave(std::vector<std::string> lines,
                    DescriptorFacts (*look)(const CallFacts&) = nullptr) {
    // The look function stands in for the inspection of the process's descriptors; null leaves it
    // out, and the call is then judged by the drop file alone.
    InstallServices(Services{.serial = &serial, .console = &console, .clock = &clock,
                             .processes = &processes, .lookAtDescriptors = look, .log = &log});
    WriteFile("door.sys", DoorSysText(lines));
    WriteFile("door.cfg", "door.sys\r\nHost\r\nA\r\nB\r\nARG\r\nN\r\n");
    SetCommandTail("door.cfg");
    // ExitDoor ends the program by throwing, so it has to run inside RunProgram, which gives back
    // the exit status. Code N leaves without a goodbye.
    EXPECT_EQ(RunProgram([] {
                DoorStartUp();
                ExitDoor("N");
              }),
              0);
  }
  std::vector<std::string> Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const FakeSystemLog::Line& line : log.lines) {
      if (line.level == level) texts.push_back(line.text);
    }
    return texts;
  }
};

TEST_F(CallLogTest, EachCallLogsItsStartAndItsEnd) {
  using Look = DescriptorFacts (*)(const CallFacts&);
  // Reports a caller on the standard streams, whatever the drop file says of the call.
  const Look callerOnTheStreams = [](const CallFacts&) {
    return DescriptorFacts{.standardStreamsCarryACaller = true};
  };
  struct Case {
    const char* name;
    const char* line1;
    const char* rate;
    Look look;
    const char* start;
  };
  // The third case has the same drop file as the second; only the descriptors differ. The log
  // keeps the host's word, local, and adds that the call is served on its line.
  const Case cases[] = {
      {"remote", "COM2:", "19200", nullptr,
       "call start on node 3: door.sys, caller JOHN DOE, remote call, line none, console none"},
      {"local", "COM0:", "LOCAL", nullptr,
       "call start on node 3: door.sys, caller JOHN DOE, local call, line none, console none"},
      {"local, served on the standard streams", "COM0:", "LOCAL", callerOnTheStreams,
       "call start on node 3: door.sys, caller JOHN DOE, local call served on its line, line none, "
       "console none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.lines.clear();
    std::vector<std::string> lines = DoorSysFixture();
    // The first two lines of DOOR.SYS, port and rate, decide together between a remote and a local
    // call.
    lines[0] = c.line1;
    lines[1] = c.rate;
    CallAndLeave(lines, c.look);
    // The whole list is compared, so a call must log exactly these two Info lines in this order.
    EXPECT_EQ(Texts(LogLevel::Info),
              (std::vector<std::string>{c.start,
                                        "call end on node 3: the caller left, 0 minutes in the "
                                        "door, exit status 0"}));
    EXPECT_TRUE(Texts(LogLevel::Error).empty());
  }
}

TEST_F(CallLogTest, ControlCharactersOfTheCallersTextNeverReachTheLog) {
  std::vector<std::string> lines = DoorSysFixture();
  // The tenth line holds the caller's name. It carries an escape sequence ended by a BEL and a
  // bare carriage return, which does not end the line for the reader.
  lines[9] = "JOHN\x1b]52;c;cm0gLXJm\a DOE\rSYSOP";
  CallAndLeave(lines);
  ASSERT_FALSE(log.lines.empty());
  // The position must equal the length of the text before it, so the escaped name follows the drop
  // file directly, and the comma shows that nothing was cut from its end.
  EXPECT_EQ(log.lines[0].text.find("caller JOHN\\x1b]52;c;cm0gLXJm\\x07 DOE\\x0dSYSOP,"),
            std::string("call start on node 3: door.sys, ").size())
      << log.lines[0].text;
}

TEST_F(CallLogTest, FailuresAreLoggedAsErrors) {
  struct Case {
    const char* name;
    const char* tail;
    const char* configuration;  // door.cfg, when written
    const char* logged;
  };
  // Each case fails one step later than the one before: no path, no file at the path, a drop file
  // name without a reader, and a drop file that ends too soon.
  const Case cases[] = {
      {"no configuration", "", nullptr, "no configuration file given"},
      {"a missing configuration", "missing.cfg", nullptr,
       "missing.cfg: File not found (error 53); logged in LINTEL.ERR"},
      {"an unknown drop file", "door.cfg", "C:\\BBS\\USER.SYS\r\nHost\r\nA\r\nB\r\nX\r\nY\r\n",
       "C:\\BBS\\USER.SYS: not a drop file of a kind this door reads (PCBOARD.SYS, USERS.SYS, "
       "DOOR.SYS, DOOR32.SYS, CALLINFO.BBS, CHAIN.TXT, DORINFOx.DEF or SFDOORS.DAT)"},
      {"a short drop file", "door.cfg", "door.sys\r\nHost\r\nA\r\nB\r\nX\r\nY\r\n",
       "Error reading DOOR.SYS: too short for its kind of drop file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.lines.clear();
    if (c.configuration != nullptr) WriteFile("door.cfg", c.configuration);
    // One line is too few for DOOR.SYS. Only the last case gets far enough to read it.
    WriteFile("door.sys", "COM1:\r\n");
    SetCommandTail(c.tail);
    EXPECT_EQ(RunProgram(DoorStartUp), 1);
    // One failure gives one Error line, not one for each layer it passes through.
    EXPECT_EQ(Texts(LogLevel::Error), std::vector<std::string>{c.logged});
  }
}

TEST(LogSafeTest, ControlCharactersAreEscaped) {
  EXPECT_EQ(LogSafe("plain text, 100%"), "plain text, 100%");
  // The length is given because the text holds a NUL, which would otherwise end it after the first
  // letter. DEL is escaped like the codes below the space, while the byte 0x80 passes unchanged.
  EXPECT_EQ(LogSafe(std::string("a\0b\r\n\x1b\x7f\x80z", 9)), "a\\x00b\\x0d\\x0a\\x1b\\x7f\x80z");
}

}  // namespace
}  // namespace lintel
