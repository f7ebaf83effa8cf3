/*
 * Defines the shared console state and its reset to defaults.
 */
#include "lintel/console/console_state.h"

#include "platform/basics/state_reset.h"

namespace lintel {

ConsoleState consoleState;
const StateReset consoleStateReset{ToDefaults(consoleState)};

}  // namespace lintel
