// The caller goes away at the main menu: the door ends without a goodbye,
// writes the drop file back and hands the line back with status 0.
#include <signal.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"

namespace e2e {
namespace {

TEST(CarrierLossE2e, AtTheMenuEndsWithoutGoodbyeAndWritesTheDropFileBack) {
  struct Case {
    const char* name;
    void (*loseCarrier)(DoorRun&);
  };
  const Case kCases[] = {
      {"caller hangs up", [](DoorRun& run) { run.HangUp(); }},
      // The host's signals for a lost caller; the line stays open, so what
      // the door still sends can be seen.
      {"SIGHUP", [](DoorRun& run) { run.Signal(SIGHUP); }},
      {"SIGTERM", [](DoorRun& run) { run.Signal(SIGTERM); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DoorDirectory door;
    MakeRemoteCall(door);
    const Snapshot before = door.Files();
    DoorRun run(door, {"reelix.cfg"});
    ASSERT_TRUE(run.MeetProbe(true));
    ASSERT_TRUE(run.Await("Enter The Number Of Your Choice? "));
    c.loseCarrier(run);
    ASSERT_TRUE(run.ExitsWith(0));

    const std::string afterwards = Visible(run.received().substr(run.mark()));
    EXPECT_EQ(afterwards.find("Thank you"), std::string::npos) << Printable(afterwards);
    EXPECT_EQ(ChangedFiles(before, door.Files()), std::set<std::string>{"DOOR.SYS"});
    // Line 24, the conference left for the door, is always written back as 0.
    EXPECT_EQ(CrLfLines(door.Read("DOOR.SYS")).at(23), "0");
  }
}

}  // namespace
}  // namespace e2e
