/*
 * Checks that one call to ResetFrameworkState puts back each enrolled state, whether framework
 * record or a struct local to this test, by first setting values that differ from the defaults.
 */
#include "lifecycle/reset_state.h"

#include <gtest/gtest.h>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/basics/command_line.h"
#include "platform/basics/state_reset.h"
#include "platform/machine/services.h"

namespace lintel {
namespace {

struct Counter {
  int value = 0;
};
Counter counter;
// Constructing this object enrols the counter, before any test runs. It must follow the counter it
// refers to.
const StateReset counterReset{ToDefaults(counter)};

TEST(ResetStateTest, AStateEnrolledWhereItIsDefinedIsResetWithTheRest) {
  counter.value = 3;
  ResetFrameworkState();
  EXPECT_EQ(counter.value, 0);
}

TEST(ResetStateTest, EveryFrameworkRecordGoesBackToItsDefaults) {
  callerRecord.securityLevel = 99;
  consoleState.cursorRow = 9;
  supervisionState.lastKeyTime = 5;
  SetCommandTail("/N2");
  LocalScreen().Write("x");

  ResetFrameworkState();

  EXPECT_EQ(callerRecord.securityLevel, CallerRecord{}.securityLevel);
  // The cursor row's default is 1, not 0.
  EXPECT_EQ(consoleState.cursorRow, 1);
  EXPECT_EQ(supervisionState.lastKeyTime, SupervisionState{}.lastKeyTime);
  EXPECT_EQ(CommandTail(), "");
  EXPECT_EQ(LocalScreen().At(1, 1).ch, ' ');
}

}  // namespace
}  // namespace lintel
