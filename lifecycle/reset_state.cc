/*
 * Forwards to ResetEveryState, giving callers one entry point for the reset.
 */
#include "lifecycle/reset_state.h"

#include "platform/basics/state_reset.h"

namespace lintel {

void ResetFrameworkState() { ResetEveryState(); }

}  // namespace lintel
