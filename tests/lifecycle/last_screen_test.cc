// The door's endings draw their last screen for the sysop before the program
// ends; written to the screen model only, they would never be seen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lifecycle/run_guard.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_settings.h"
#include "lintel/lifecycle/door_shutdown.h"
#include "lintel/lifecycle/error_trap.h"
#include "platform/basics/run_time_error.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "supervision/time_watch.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class LastScreenTest : public FakePlatformTest {
 protected:
  // Sets up a call at 2400 with 60 minutes left and the door entered this very minute, so no
  // ending is triggered by the set-up itself. The door and host names are filled in because the
  // goodbye and carrier texts quote them.
  LastScreenTest() {
    doorSettings = {"Reelix", " V4.0"};
    CallerRecord& r = callerRecord;
    r.connectRate = "2400";
    r.comPort = 1;
    r.statusLineOn = true;
    r.bbsSoftwareName = "TestHost";
    r.timeLeftAtEntry = 60;
    r.doorStartMinute = static_cast<int16_t>(MinuteOfDay());
    SerialOpen(1, 0, 8, 0, 0, 2);
  }
};

TEST_F(LastScreenTest, EveryEndingIsDrawnBeforeTheProgramEnds) {
  struct Case {
    const char* name;
    std::function<void()> ending;
    const char* shown;
    int status;
  };
  const Case cases[] = {
      {"goodbye", [] { ExitDoor("Y"); }, "Thank you for using Reelix", 0},
      {"carrier loss", [] { CarrierLost(); }, "Carrier lost ... Loading TestHost", 0},
      {"time expired",
       [] {
         // Cutting the 60 minutes to 1 is enough for the check to end the call. The record stays
         // changed for the case after it.
         callerRecord.timeLeftAtEntry = 1;
         OnTimeCheck();
       },
       "Sorry, but your time has expired!", 0},
      {"error trap", [] { ErrorTrap(57, 0); }, "Device I/O Error  Aborting.......", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The console collects what is drawn, so it is emptied before each ending; otherwise text from
    // an earlier one could satisfy the search.
    console.presented.clear();
    // Only the error trap ends with status 1; the other endings are normal and give 0.
    EXPECT_EQ(RunProgram(c.ending), c.status);
    EXPECT_NE(console.presented.find(c.shown), std::string::npos) << console.presented;
  }
}

}  // namespace
}  // namespace lintel
