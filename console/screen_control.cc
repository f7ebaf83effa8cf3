#include "console/screen_control.h"

#include "console/console_state.h"
#include "dropfiles/caller_record.h"
#include "lifecycle/machine_helpers.h"
#include "platform/serial_driver.h"
#include "platform/services.h"
#include "supervision/status_line.h"

namespace lintel {

void ClearScreen() {
  consoleState.cursorRow = 1;
  consoleState.cursorColumn = 1;
  if (!callerRecord.localMode) SerialSend(consoleState.ansiDetected ? AnsiClear : "\f");
  if (!callerRecord.statusLineOn) return;
  ScreenModel& screen = LocalScreen();
  screen.ClearAll();
  RebuildStatusRows();
}

void DetectAnsi() {
  if (callerRecord.localMode) {
    consoleState.ansiDetected = true;
    return;
  }
  SerialFlushInput();
  SerialSend("\x1b[6n");  // cursor position report request
  WaitSeconds(2);
  while (SerialHasInput()) {
    if (SerialReadChar() == '[') {
      consoleState.ansiDetected = true;
      SerialFlushInput();
      return;
    }
  }
}

}  // namespace lintel
