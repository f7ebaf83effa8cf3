#include "lintel/console/prompts.h"

#include <cstdint>
#include <string>

#include "lintel/console/console_state.h"
#include "lintel/console/door_input.h"
#include "lintel/console/door_print.h"

namespace lintel {

namespace {

// One key (or ENTER alone) echoed in light green, without a line end after it.
void WaitForOneKey() {
  consoleState.inputNoLineEnd = 1;
  int16_t maxLength = 1, timeLimit = 0, fg = 10, bg = 0;
  DoorInput(maxLength, timeLimit, fg, bg);
}

// Blanks over the prompt and its echo on row 23, then the cursor record back
// where the prompt found it.
void ErasePrompt(int16_t row, int16_t column, int width, int16_t centre) {
  Print(std::string(width, ' '), 12, 0, {.row = 23, .column = 1, .centre = centre});
  consoleState.cursorRow = row;
  consoleState.cursorColumn = column;
}

}  // namespace

void PressEnter() {
  NewLines(1);
  if (!consoleState.ansiDetected) {
    Print(std::string(27, ' ') + "Press <ENTER> to Continue", 15, 0, {.lineEnd = 1});
    WaitForOneKey();
    return;
  }
  const int16_t row = consoleState.cursorRow;
  const int16_t column = consoleState.cursorColumn;
  // The } pair shows ENTER in white; DoorPrint blinks only that part.
  Print(std::string(27, ' ') + "Press <}ENTER}> to Continue", 12, 0,
        {.row = 23, .column = 1, .blink = 1});
  WaitForOneKey();
  ErasePrompt(row, column, 55, 0);
}

void PressEnterOrExit() {
  NewLines(1);
  if (!consoleState.ansiDetected) {
    Print(std::string(20, ' ') + "Press <ENTER> to Continue or <E> to Exit", 15, 0, {.lineEnd = 1});
    WaitForOneKey();
    return;
  }
  const int16_t row = consoleState.cursorRow;
  const int16_t column = consoleState.cursorColumn;
  // Two pieces because one DoorPrint colours one markup pair; the second
  // continues on the same line.
  Print(std::string(20, ' ') + "Press <}ENTER}> to Continue or", 12, 0,
        {.row = 23, .column = 1, .blink = 1});
  Print("<}E}> to Exit", 12, 0, {.blink = 1});
  WaitForOneKey();
  // 65 blanks centred start at column 7 and cover the whole prompt text.
  ErasePrompt(row, column, 65, 1);
}

}  // namespace lintel
