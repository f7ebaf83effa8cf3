#include "lifecycle/reset_state.h"

#include "dropfiles/caller_record.h"
#include "lifecycle/door_start_up.h"
#include "lifecycle/error_trap.h"
#include "lifecycle/machine_helpers.h"
#include "platform/state_reset.h"

namespace lintel {

namespace {
// States whose own files do not enrol them yet.
const StateReset callerRecordReset{ToDefaults(callerRecord)};
const StateReset runTimeErrorHandlerReset{DisarmRunTimeErrorHandler};
const StateReset configFileReset{CloseConfigFile};
const StateReset dosWriteReset{ResetDosWrite};
}  // namespace

void ResetFrameworkState() { ResetEveryState(); }

}  // namespace lintel
