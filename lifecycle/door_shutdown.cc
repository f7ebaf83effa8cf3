#include "lintel/lifecycle/door_shutdown.h"

#include <string>

#include "lifecycle/write_back.h"
#include "lintel/console/door_print.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_settings.h"
#include "platform/basics/nearest_integer.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/text_helpers.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/wait.h"

namespace lintel {

namespace {

// Blanks that centre the measuring text (cut to 78 characters) in 80
// columns, a half going to the even neighbour.
std::string CentringBlanks(const std::string& measure) {
  auto length = static_cast<double>(std::min<size_t>(measure.size(), 78));
  return std::string(static_cast<size_t>(NearestInteger((80 - length) / 2)), ' ');
}

void SayGoodbye() {
  const std::string& door = doorSettings.doorName;
  const std::string host = Trim(callerRecord.bbsSoftwareName);
  NewLines(2);
  Print(CentringBlanks("Thank YOU FOR USING " + door) + "Thank you for using ^" + door + "^", 14, 0,
        {.lineEnd = 1});
  NewLines(1);
  Print(CentringBlanks("PLEASE WAIT WHILE " + host + " RELOADS.") + "Please wait while |" + host +
            "| reloads.",
        11, 0);
  Print(" ", 15, 0, {.lineEnd = 1});
  NewLines(2);
}

}  // namespace

void ExitDoor(const std::string& code, const std::string& how) {
  // Nothing may interrupt the way out, nor enter it a second time; a caller
  // who stopped reading holds it up for 2 seconds at most.
  StopAllEvents();
  LimitSendWaits(2);
  if (UpperCase(code) == "Y") SayGoodbye();
  WriteBackDropFile();
  SerialClose();
  LogToSystem(LogLevel::Info, "call end on node " + std::to_string(callerRecord.nodeNumber) + ": " +
                                  how + ", " + std::to_string(callerRecord.minutesInDoor) +
                                  " minutes in the door, exit status 0");
  // The sysop sees the last screen (the goodbye, "Carrier lost ...", a write
  // error) before the program ends.
  if (LocalConsole* console = CurrentServices().console) console->Present(LocalScreen());
  throw ProgramEnd{0};
}

}  // namespace lintel
