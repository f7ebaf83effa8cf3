// Start-ups that cannot go on: the door ends with status 1 (the host logs a
// failed door), the caller gets nothing, and nothing is written but the
// error log's one line.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"

namespace e2e {
namespace {

TEST(StartUpFailureE2e, EndsQuietlyWritingOnlyTheErrorLog) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* dropFilePath;  // configuration line 1, when rewritten
    std::set<std::string> written;
    const char* doorSys = nullptr;  // DOOR.SYS, when rewritten
  };
  const Case kCases[] = {
      {"missing configuration file", {"missing.cfg"}, nullptr, {"LINTEL.ERR"}},
      {"no configuration path", {}, nullptr, {}},
      // The reader is for USERS.SYS; USER.SYS names no known format.
      {"unknown drop-file name", {"reelix.cfg"}, "USER.SYS", {}},
      {"drop file too short", {"reelix.cfg"}, nullptr, {}, "COM1:\r\n2400"},
  };
  // Error 53, a missing file, at no particular location.
  const std::regex kFileNotFoundLine(
      R"(Lintel: ERROR #  53  in Line 0  ON \d\d-\d\d-\d{4} AT \d\d:\d\d:\d\d\r\n)");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DoorDirectory door;
    MakeRemoteCall(door);
    if (c.dropFilePath != nullptr) door.SetLine("reelix.cfg", 1, c.dropFilePath);
    if (c.doorSys != nullptr) door.Write("DOOR.SYS", c.doorSys);
    const Snapshot before = door.Files();
    DoorRun run(door, c.args);
    // The error screens pause for up to 7 seconds before the end.
    ASSERT_TRUE(run.ExitsWith(1, 15000));
    EXPECT_EQ(run.received(), "") << Printable(run.received());
    EXPECT_EQ(ChangedFiles(before, door.Files()), c.written);
    if (c.written.contains("LINTEL.ERR")) {
      const std::string log = door.Read("LINTEL.ERR");
      EXPECT_TRUE(std::regex_match(log, kFileNotFoundLine)) << Printable(log);
    }
  }
}

}  // namespace
}  // namespace e2e
