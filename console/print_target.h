// What a print needs of the console besides its text: where it goes, the
// caller's line it is sent on, and the cursor record it moves.
#pragma once

#include <string_view>

#include "console/print_layout.h"

namespace lintel {

// Where prints go now: the caller's terminal as detected, the local display
// as the sysop switched it.
PrintTarget CurrentPrintTarget();
// Sends laid-out bytes to the caller; a local call has no caller's line.
void SendToCaller(std::string_view bytes);
// The cursor record of the console state, and back.
Cursor RecordedCursor();
void RecordCursor(const Cursor& cursor);

}  // namespace lintel
