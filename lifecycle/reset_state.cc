#include "lifecycle/reset_state.h"

#include "platform/state_reset.h"

namespace lintel {

void ResetFrameworkState() { ResetEveryState(); }

}  // namespace lintel
