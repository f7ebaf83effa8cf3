// Start-ups that cannot go on: the door ends with status 1 (the host logs a
// failed door), the caller gets nothing, nothing is written but the error
// log's one line, and standard error says what failed, unless it is the
// caller's line.
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"
#include "e2e/sysop_pane.h"
#include "e2e/tmux_pane.h"

namespace e2e {
namespace {

TEST(StartUpFailureE2e, EndsQuietlyWritingOnlyTheErrorLog) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* dropFilePath;  // configuration line 1, when rewritten
    std::set<std::string> written;
    const char* told;               // standard error
    const char* doorSys = nullptr;  // DOOR.SYS, when rewritten
  };
  const Case kCases[] = {
      {"missing configuration file", {"missing.cfg"}, nullptr, {"LINTEL.ERR"},
       "reelix: missing.cfg: File not found (error 53); logged in LINTEL.ERR\n"},
      {"no configuration path", {}, nullptr, {},
       "reelix: no configuration file given\nUsage: reelix CONFIG [/N] [--dropfile PATH]"},
      // The reader is for USERS.SYS; USER.SYS names no known format.
      {"unknown drop-file name", {"reelix.cfg"}, "USER.SYS", {},
       "reelix: USER.SYS: not a drop file of a kind this door reads"},
      {"drop file too short", {"reelix.cfg"}, nullptr, {},
       "reelix: Error reading DOOR.SYS: too short for its kind of drop file\n", "COM1:\r\n2400"},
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
    std::ifstream logFile(door.LogPath());
    const std::string told{std::istreambuf_iterator<char>(logFile), {}};
    EXPECT_TRUE(Has(told, c.told)) << Printable(told);
  }
}

// A console named by a terminal's path is opened before anything else, so
// the sysop sees each start-up failure's screen there.
TEST(StartUpFailureE2e, ScreensAreDrawnOnAConsoleNamedByItsPath) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  constexpr size_t kAnyRow = SIZE_MAX;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* dropFilePath;  // configuration line 1, when rewritten
    size_t row;                // counted from 0; kAnyRow: wherever the cursor stood
    const char* shown;
  };
  const Case cases[] = {
      {"no configuration path", {}, nullptr, 19, "No Configuration file has been specified!"},
      {"missing configuration file", {"missing.cfg"}, nullptr, kAnyRow, "File not found  Aborting"},
      {"unknown drop-file name", {"reelix.cfg"}, "USER.SYS", 1,
       "Configuration error!  You must specify the path to one of the following:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorDirectory door;
    if (c.dropFilePath != nullptr) door.SetLine("reelix.cfg", 1, c.dropFilePath);
    SysopPane sysop(door);
    ASSERT_FALSE(sysop.terminal().empty());
    DoorRun run(door, c.args,
                {.environment = {"LINTEL_CONSOLE=" + sysop.terminal(), "TERM=screen",
                                 "LC_ALL=C.UTF-8"}});
    EXPECT_TRUE(sysop.watch().Await([&](const std::string& screen) {
      std::vector<std::string> rows = Rows(screen);
      if (c.row == kAnyRow) return Has(screen, c.shown);
      return rows.size() > c.row && Has(rows[c.row], c.shown);
    })) << sysop.watch().screen;
    ASSERT_TRUE(run.ExitsWith(1, 15000));
    EXPECT_EQ(run.received(), "") << Printable(run.received());
  }
}

// Where standard error is the caller's pty, nothing at all reaches it.
TEST(StartUpFailureE2e, NothingIsToldOnTheCallersLine) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"missing.cfg"}, std::vector<std::string>{}}) {
    SCOPED_TRACE(args.empty() ? "no configuration path" : "missing configuration file");
    DoorDirectory door;
    DoorRun run(door, args, {.callerOnStdio = true});
    ASSERT_TRUE(run.ExitsWith(1, 15000));
    EXPECT_EQ(run.received(), "") << Printable(run.received());
  }
}

}  // namespace
}  // namespace e2e
