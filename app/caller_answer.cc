/*
 * Asks through DoorInput, which leaves the answer in shared console state, and returns it as a
 * separate string.
 */
#include "app/caller_answer.h"

#include "lintel/console/console_state.h"
#include "lintel/console/door_input.h"

namespace reelix {

std::string AskCaller(int16_t maxLength) {
  int16_t noTimeLimit = 0;
  int16_t fg = 4;
  int16_t bg = 0;
  lintel::DoorInput(maxLength, noTimeLimit, fg, bg);
  return lintel::consoleState.lastAnswer;
}

}  // namespace reelix
