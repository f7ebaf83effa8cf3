#include "console/console_state.h"

#include "platform/state_reset.h"

namespace lintel {

ConsoleState consoleState;
const StateReset consoleStateReset{ToDefaults(consoleState)};

}  // namespace lintel
