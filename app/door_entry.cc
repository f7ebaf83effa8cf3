/*
 * Sets up the framework, reads the door's own configuration items, then alternates banner and
 * menu; the loop has no exit, so the door ends inside a framework call.
 */
#include "app/door_entry.h"

#include "app/banner_screen.h"
#include "app/command_usage.h"
#include "app/main_menu.h"
#include "app/restore_settings.h"
#include "lintel/console/screen_control.h"
#include "lintel/lifecycle/door_settings.h"
#include "lintel/lifecycle/door_start_up.h"
#include "lintel/supervision/supervision_state.h"

namespace reelix {

void RunReelix() {
  lintel::doorSettings.doorName = "Reelix";
  lintel::doorSettings.doorVersion = " V4.0";
  const std::string usage = kUsageText;
  lintel::doorSettings.usage = usage.substr(0, usage.find('\n'));
  lintel::supervisionState.idleLimitSeconds = 240;
  lintel::DoorStartUp();
  // Items come in file order: the restore argument must be read before the logging answer, and
  // both before the file is closed.
  restoreSettings.restoreBatchArgument = lintel::ReadConfigItem();
  restoreSettings.logRestores = lintel::ReadConfigItem();
  lintel::CloseConfigFile();
  lintel::DetectAnsi();
  while (true) {
    DrawBanner();
    RunMainMenu();
  }
}

}  // namespace reelix
