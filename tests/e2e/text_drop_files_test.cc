// The four text drop files through a whole call, remote and local: the door
// starts from the file the configuration names, comes to the menu, ends, and
// leaves the file written back with every line the host wrote as it was, and
// the lines the door works out itself (time left and on, fixed values) as
// they must be.
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dropfiles/door_sys_fixture.h"
#include "dropfiles/text_drop_file_fixtures.h"
#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"

namespace e2e {
namespace {

using lintel::FirstLines;
using lintel::Lines;
using lintel::WithLine;

// A line the door writes from what it worked out, with every value it may
// take: a call that crosses a minute has a minute less left, one more on.
struct DoorLine {
  size_t line;  // from 1
  std::vector<std::string> values;
};

struct Call {
  const char* name;
  const char* configured;  // line 1 of the configuration
  const char* fileName;    // as the host named the file
  bool local;
  Lines host;  // what the host wrote
  // A line that starts with the logon time, "hh:mm", set to the clock just
  // before the call so that the minutes on are known; 0 for none.
  size_t logonLine;
  size_t linesBack;
  std::vector<DoorLine> doorLines;
  const char* lineEnd = "\r\n";  // the host's
};

std::string ClockHoursMinutes() {
  time_t now = time(nullptr);
  tm parts{};
  localtime_r(&now, &parts);
  char text[6];
  strftime(text, sizeof text, "%H:%M", &parts);
  return text;
}

// Every host file gives 45 minutes left (CHAIN.TXT: 3599 seconds).
const std::vector<std::string> kMinutesLeft = {"45", "44"};
const std::vector<std::string> kMinutesOn = {"0", "1"};

Lines Plus(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

std::vector<DoorLine> Joined(std::vector<DoorLine> lines, const std::vector<DoorLine>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

std::vector<Call> Calls() {
  const Lines callinfo = WithLine(lintel::kCallinfoBbs, 29, "COM1");
  const std::vector<DoorLine> callinfoTimes = {{5, kMinutesLeft}, {9, kMinutesOn}};

  // The co-sysop mark (line 12) is not kept: it goes back as " 0"; the
  // remote mark (line 15) is the door's own.
  const Lines chain = WithLine(WithLine(lintel::kChainTxt, 21, " 1"), 12, " 1");
  const std::vector<DoorLine> chainDoorLines = {
      {12, {" 0"}}, {16, {" 3540", " 3480"}}, {25, {" 0", " 60"}}};

  // The BBS name goes back trimmed.
  const Lines dorinfo = WithLine(lintel::kDorinfoDef, 1, "HEART OF GOLD ");
  const std::vector<DoorLine> dorinfoDoorLines = {{1, {"HEART OF GOLD"}}, {12, {" 45", " 44"}}};

  // Line 27 is not kept: it goes back as "0".
  const Lines sfdoors = WithLine(WithLine(lintel::kSfdoorsDat, 6, "1"), 27, "5");
  const std::vector<DoorLine> sfdoorsDoorLines = {{7, kMinutesLeft}, {27, {"0"}}};

  const Lines telegard = WithLine(WithLine(FirstLines(lintel::DoorSysFixture(), 31), 1, "COM1:"), 10, "john doe");

  return {
      {"CALLINFO.BBS remote, 36 lines", "CALLINFO.BBS", "callinfo.bbs", false, callinfo, 11, 36,
       callinfoTimes},
      // Without the six optional lines, which do not come back either.
      {"CALLINFO.BBS local (rate code 5), 30 lines", "CALLINFO.BBS", "callinfo.bbs", true,
       WithLine(FirstLines(callinfo, 30), 2, "5"), 11, 30, callinfoTimes},
      {"CHAIN.TXT remote", "CHAIN.TXT", "chain.txt", false, chain, 0, 30,
       Joined(chainDoorLines, {{15, {"1"}}})},
      {"CHAIN.TXT remote, 37 lines as WWIV writes it", "CHAIN.TXT", "chain.txt", false,
       Plus(chain, {"31", "32", "33", "34", "35", "36", "37"}), 0, 37,
       Joined(chainDoorLines, {{15, {"1"}}})},
      {"CHAIN.TXT local (KB rate)", "CHAIN.TXT", "chain.txt", true,
       WithLine(WithLine(chain, 20, "KB"), 21, " 0"), 0, 30,
       Joined(chainDoorLines, {{15, {"0"}}})},
      {"DORINFO1.DEF remote", "DORINFO1.DEF", "dorinfo1.def", false, dorinfo, 0, 13,
       dorinfoDoorLines},
      {"DORINFO1.DEF local (COM0)", "DORINFO1.DEF", "dorinfo1.def", true,
       WithLine(dorinfo, 4, "COM0"), 0, 13, Joined(dorinfoDoorLines, {{4, {"COM0"}}})},
      // The original 31-line layout, LF ended, a lower-case name, as Telegard writes it.
      {"DOOR.SYS remote, 31 lines", "DOOR.SYS", "door.sys", false, telegard, 0, 31,
       {{19, kMinutesLeft}}, "\n"},
      {"SFDOORS.DAT remote", "SFDOORS.DAT", "sfdoors.dat", false, sfdoors, 0, 32,
       sfdoorsDoorLines},
      {"SFDOORS.DAT local (rate 0)", "SFDOORS.DAT", "sfdoors.dat", true,
       WithLine(WithLine(sfdoors, 5, "0"), 6, "0"), 0, 32,
       Joined(sfdoorsDoorLines, {{5, {"0"}}})},
  };
}

void ExpectWrittenBack(const Call& c, const Lines& host, const Lines& back) {
  ASSERT_EQ(back.size(), c.linesBack);
  Lines expected = host;
  expected.resize(c.linesBack);
  for (const DoorLine& d : c.doorLines) {
    const std::string& got = back.at(d.line - 1);
    EXPECT_TRUE(std::ranges::find(d.values, got) != d.values.end())
        << "line " << d.line << " came back as \"" << Printable(got) << "\", not as \""
        << d.values.front() << "\"" << (d.values.size() > 1 ? " or the like" : "");
    expected.at(d.line - 1) = got;  // judged just above
  }
  EXPECT_EQ(back, expected);
}

TEST(TextDropFilesE2e, RemoteAndLocalCallsEndWithTheHostsLinesWrittenBack) {
  for (const Call& c : Calls()) {
    SCOPED_TRACE(c.name);
    DoorDirectory door;
    door.SetLine("reelix.cfg", 1, c.configured);
    Lines host = c.host;
    if (c.logonLine != 0) {
      std::string& logon = host.at(c.logonLine - 1);
      logon = ClockHoursMinutes() + logon.substr(5);
    }
    // Only the host's file: the sample's own DOOR.SYS would be found first.
    std::filesystem::remove(door.path() / "DOOR.SYS");
    door.Write(c.fileName, lintel::JoinLines(host, c.lineEnd));
    const Snapshot before = door.Files();

    DoorRun run(door, {"reelix.cfg"});
    if (c.local) {
      // The sysop's keyboard is absent, so the door waits at the menu
      // until the host ends the call as on a lost carrier.
      ASSERT_TRUE(run.AwaitKeyWait());
      run.Signal(SIGTERM);
      ASSERT_TRUE(run.ExitsWith(0));
      // No port is opened for a local call: not even the probe goes out.
      EXPECT_EQ(Printable(run.received()), "");
    } else {
      ASSERT_TRUE(run.MeetProbe(true));  // only COM1 leads to the pty
      ASSERT_TRUE(run.Await("Enter The Number Of Your Choice? "));
      run.Type("4");
      ASSERT_TRUE(run.Await("Thank you for using Reelix"));
      ASSERT_TRUE(run.ExitsWith(0));
    }

    // Written back under the host's own name, nothing else touched.
    EXPECT_EQ(ChangedFiles(before, door.Files()), std::set<std::string>{c.fileName});
    ExpectWrittenBack(c, host, CrLfLines(door.Read(c.fileName)));
  }
}

}  // namespace
}  // namespace e2e
