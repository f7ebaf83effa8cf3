#include "console/console_state.h"

namespace lintel {

ConsoleState consoleState;

}  // namespace lintel
