#include "lifecycle/reset_state.h"

#include "console/console_state.h"
#include "dropfiles/caller_record.h"
#include "lifecycle/door_settings.h"
#include "lifecycle/door_start_up.h"
#include "lifecycle/error_trap.h"
#include "lifecycle/machine_helpers.h"
#include "platform/command_line.h"
#include "platform/events.h"
#include "platform/serial_driver.h"
#include "platform/services.h"
#include "supervision/supervision_state.h"

namespace lintel {

void ResetFrameworkState() {
  callerRecord = CallerRecord{};
  consoleState = ConsoleState{};
  supervisionState = SupervisionState{};
  doorSettings = DoorSettings{};
  LocalScreen() = ScreenModel{};
  ResetEvents();
  ResetSerialDriver();
  DisarmRunTimeErrorHandler();
  CloseConfigFile();
  ResetDosWrite();
  SetCommandTail("");
}

}  // namespace lintel
