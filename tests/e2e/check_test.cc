// reelix --check: the set-up read as a call reads it, and what the call
// would do, one item a line on standard output; a set-up that cannot start
// a call says why on standard error, with status 1. Nothing is opened but
// the configuration and the drop file.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dropfiles/text_drop_file_fixtures.h"
#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_start.h"

namespace e2e {
namespace {

// One run's result: Check() fills it, and both tests hold it against a table of expected text. The
// status stays -1 unless the process was reaped after exiting by itself, so a door ended by a
// signal matches neither 0 nor 1.
struct Outcome {
  int status = -1;
  std::string out;
  std::string error;
};

// Takes over fd and closes it once read() gives no more bytes. On a pipe that end comes only when
// the last write end is closed, so the caller must first close its own copy.
std::string ReadAll(int fd) {
  std::string got;
  char chunk[4096];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) got.append(chunk, n);
  close(fd);
  return got;
}

// reelix --check with these arguments in the door's directory, standard
// input /dev/null, standard output and error on pipes of their own.
Outcome Check(const DoorDirectory& door, std::vector<std::string> args,
              const std::vector<std::string>& settings = {}) {
  int out[2], error[2];
  // Close-on-exec keeps the four original descriptors out of the started program; the copies that
  // dup2() makes on 1 and 2 do not inherit the flag and stay open.
  Require(pipe2(out, O_CLOEXEC) == 0 && pipe2(error, O_CLOEXEC) == 0, "pipe");
  // Goes in front of the case's own arguments, so a case with an empty list runs with --check
  // alone: the "no configuration path" row.
  args.insert(args.begin(), "--check");
  std::vector<std::string> env = EnvironmentWithout("LINTEL_");
  env.insert(env.end(), settings.begin(), settings.end());
  pid_t pid = StartDoor(door, REELIX_BINARY, args, env, [&](int devNull, int) {
    dup2(devNull, 0);
    dup2(out[1], 1);
    dup2(error[1], 2);
  });
  // Without these two closes the test itself would still hold the write ends, and ReadAll() would
  // wait for an end of file that never comes.
  close(out[1]);
  close(error[1]);
  Outcome outcome;
  outcome.out = ReadAll(out[0]);
  outcome.error = ReadAll(error[0]);
  int raw = 0;
  if (waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
  return outcome;
}

TEST(CheckE2e, AGoodSetUpOfEachDropFileSaysWhatTheCallWouldDo) {
  struct Case {
    const char* name;
    const char* fileName;
    std::string contents;  // empty: the sample's DOOR.SYS
    std::vector<std::string> settings;
    // Each is looked for anywhere in the output, in no set order, and lines not listed pass
    // unnoticed. The closing newline pins the end of a line but not its start.
    std::vector<std::string> items;
  };
  // In the DOOR32.SYS rows the second line decides what is told of the line: 5 is reported as
  // descriptor 5, while with -1 the address in LINTEL_COM1 is reported.
  const Case cases[] = {
      {"local DOOR.SYS", "DOOR.SYS", "", {},
       {"drop file: DOOR.SYS\n", "caller: SAM SYSOP, 60 minutes left\n", "call: local\n",
        "line: none\n", "console: headless (not named)\n",
        "code page: code page 437, sent as it is\n"}},
      {"DOOR32.SYS handing over a socket", "door32.sys",
       "2\n5\n0\nDemo BBS 1.0\n27\nJohn Doe\nZaphod\n50\n45\n1\n3\n", {"LINTEL_CHARSET=auto"},
       {"call: remote\n",
        "line: descriptor 5 (not open here: the host opens it when it starts the door)\n",
        "code page: UTF-8 or code page 437, as the caller's terminal answers\n"}},
      {"DOOR32.SYS naming no line, tcp:", "door32.sys",
       "2\n-1\n0\nDemo BBS 1.0\n27\nJohn Doe\nZaphod\n50\n45\n1\n3\n",
       {"LINTEL_COM1=tcp:127.0.0.1:2323"},
       {"line: tcp:127.0.0.1:2323 (connected when the call starts)\n"}},
      {"CHAIN.TXT", "CHAIN.TXT", lintel::JoinLines(lintel::kChainTxt), {},
       {"drop file: CHAIN.TXT\n", "line: the standard streams\n", "console: headless (not named)\n"}},
      {"CALLINFO.BBS", "CALLINFO.BBS", lintel::JoinLines(lintel::kCallinfoBbs), {},
       {"drop file: CALLINFO.BBS\n"}},
      {"DORINFO1.DEF", "DORINFO1.DEF", lintel::JoinLines(lintel::kDorinfoDef), {"LINTEL_ESCAPE_255=1"},
       {"drop file: DORINFO1.DEF\n", "255 sent doubled\n"}},
      {"SFDOORS.DAT", "SFDOORS.DAT", lintel::JoinLines(lintel::kSfdoorsDat), {},
       {"drop file: SFDOORS.DAT\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so no drop file or rewritten configuration is left over from
    // the row before.
    DoorDirectory door;
    if (!c.contents.empty()) door.Write(c.fileName, c.contents);
    door.SetLine("reelix.cfg", 1, c.fileName);
    // Taken after the case's own edits; earlier, they would show up as files changed by the run.
    const Snapshot before = door.Files();
    Outcome run = Check(door, {"reelix.cfg"}, c.settings);
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    for (const std::string& item : c.items) EXPECT_TRUE(Has(run.out, item)) << item << run.out;
    EXPECT_EQ(ChangedFiles(before, door.Files()), std::set<std::string>{}) << "nothing written";
  }
}

TEST(CheckE2e, EachStartUpFailureIsToldWithStatusOne) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* dropFilePath;  // configuration line 1, when rewritten
    const char* doorSys;       // DOOR.SYS, when rewritten
    std::vector<std::string> settings;
    // Compared as the beginning of standard error, so a row may stop short of the whole message,
    // as the USER.SYS one does without a newline.
    const char* told;
  };
  const Case cases[] = {
      {"no configuration path", {}, nullptr, nullptr, {}, "reelix: no configuration file given\n"},
      {"missing configuration file", {"missing.cfg"}, nullptr, nullptr, {},
       "reelix: missing.cfg: File not found (error 53)\n"},
      {"missing drop file", {"reelix.cfg", "--dropfile", "/nonexistent/node9/DOOR.SYS"}, nullptr,
       nullptr, {}, "reelix: /nonexistent/node9/DOOR.SYS: Path not found (error 76)\n"},
      {"unknown drop-file name", {"reelix.cfg"}, "USER.SYS", nullptr, {},
       "reelix: USER.SYS: not a drop file of a kind this door reads"},
      {"drop file too short", {"reelix.cfg"}, nullptr, "COM1:\r\n2400", {},
       "reelix: Error reading DOOR.SYS: too short for its kind of drop file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorDirectory door;
    if (c.dropFilePath != nullptr) door.SetLine("reelix.cfg", 1, c.dropFilePath);
    if (c.doorSys != nullptr) door.Write("DOOR.SYS", c.doorSys);
    const Snapshot before = door.Files();
    Outcome run = Check(door, c.args, c.settings);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error.substr(0, std::string(c.told).size()), c.told) << run.error;
    EXPECT_EQ(ChangedFiles(before, door.Files()), std::set<std::string>{}) << "nothing written";
  }
  // A named line that no call could open.
  DoorDirectory door;
  MakeRemoteCall(door);
  // /dev/null is no directory, so a path below it cannot be opened on any machine.
  Outcome run = Check(door, {"reelix.cfg"}, {"LINTEL_COM1=/dev/null/nothing"});
  // Unlike in the table's cases, the reason is looked for on standard output, in the line item of
  // the report, though the status is 1 as well.
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.out, "line: /dev/null/nothing (no terminal device: the call would end with "
                           "error 57)\n"))
      << run.out;
}

}  // namespace
}  // namespace e2e
