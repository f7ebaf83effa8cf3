// A door started as Linux hosts start native doors, the caller's pty on its
// standard input and output, with the drop file one such host writes for
// every remote call: a lower-case name and a port line without the colon.
// The caller is served as a remote caller, never taken for the sysop at the
// local keyboard.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/door_directory.h"
#include "e2e/door_run.h"

namespace e2e {
namespace {

TEST(StdioCallerE2e, DoorSysPortWithoutTheColonIsARemoteCall) {
  DoorDirectory door;
  std::vector<std::string> lines = CrLfLines(door.Read("DOOR.SYS"));
  lines.at(0) = "COM1";
  lines.at(1) = "19200";
  door.Write("door.sys", JoinCrLf(lines));
  door.SetLine("reelix.cfg", 1, "door.sys");
  // The sample's own DOOR.SYS, a local call, stays beside it: the file
  // spelled as configured is the one read, so this one is never touched.
  const std::string upperCase = door.Read("DOOR.SYS");

  DoorRun run(door, {"reelix.cfg"}, {.callerOnStdio = true, .environment = {}});
  ASSERT_TRUE(run.MeetProbe(true)) << "only a remote caller is probed for ANSI";
  ASSERT_TRUE(run.Await("Enter The Number Of Your Choice? "));
  run.Type("4");
  ASSERT_TRUE(run.ExitsWith(0));

  EXPECT_EQ(CrLfLines(door.Read("door.sys")).at(0), "COM1");
  EXPECT_EQ(door.Read("DOOR.SYS"), upperCase);
}

}  // namespace
}  // namespace e2e
