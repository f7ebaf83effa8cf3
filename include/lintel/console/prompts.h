// The pause prompts: wait for one key from the caller or the sysop. On an
// ANSI terminal the prompt blinks on row 23 and is erased afterwards, with
// the cursor record put back; on a plain terminal it is an ordinary line.
#pragma once

namespace lintel {

// "Press <ENTER> to Continue", then one key or ENTER.
void PressEnter();

// "Press <ENTER> to Continue or <E> to Exit"; the key is left in
// consoleState.lastAnswer for the caller to test.
void PressEnterOrExit();

}  // namespace lintel
