// Clearing both screens (with the local status rows rebuilt) and the one
// probe of the caller's terminal for ANSI (and, when asked to, for UTF-8).
#pragma once

namespace lintel {

// Clears the caller's terminal (ANSI clear or a form feed) and, while the
// local display is on, the local screen with its status rows; the cursor
// record goes to row 1, column 1.
void ClearScreen();

// Asks the caller's terminal for its cursor position; a "[" in the reply
// within 2 seconds sets ansiDetected. A local call is ANSI without a probe.
// When the caller's charset is left to the probe (LINTEL_CHARSET=auto), an
// ANSI terminal is then asked whether it takes UTF-8; without an answer in 2
// seconds it keeps code page 437, and no part of the answer becomes input.
void DetectAnsi();

}  // namespace lintel
