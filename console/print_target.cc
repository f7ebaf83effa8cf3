/*
 * Ties the print layout to the door's shared state. The target flags are read afresh on each call,
 * and the cursor is handed out as a copy, so a move counts only once RecordCursor stores it.
 */
#include "console/print_target.h"

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/machine/serial_driver.h"

namespace lintel {

PrintTarget CurrentPrintTarget() {
  return PrintTarget{.ansi = consoleState.ansiDetected,
                     .colour = callerRecord.ansiGraphics,
                     .localShown = callerRecord.statusLineOn};
}

void SendToCaller(std::string_view bytes) {
  if (CallerOnLine()) SerialSend(bytes);
}

Cursor RecordedCursor() { return Cursor{consoleState.cursorRow, consoleState.cursorColumn}; }

void RecordCursor(const Cursor& cursor) {
  consoleState.cursorRow = cursor.row;
  consoleState.cursorColumn = cursor.column;
}

}  // namespace lintel
