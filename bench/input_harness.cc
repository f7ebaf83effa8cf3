// The door's wait at an input on the caller's line, with the real services
// (the line named by LINTEL_COM1, a headless local console, the real clock)
// and the supervision the start-up arms: the 30-second timer, the carrier
// event, the hang-up signals. It answers input after input until the line
// hangs up or it is killed. The benchmarks run it on a pty until the door
// itself can take a remote call.
#include <cstdint>

#include "lintel/console/door_input.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_settings.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/basics/run_time_error.h"
#include "platform/line/serial_line.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "platform/screen/local_console.h"
#include "supervision/time_watch.h"

int main() {
  using namespace lintel;
  PosixSerialLine serial;
  HeadlessConsole console;
  RealClock clock;
  InstallServices(Services{&serial, &console, &clock, nullptr});

  doorSettings = DoorSettings{"Reelix", " V4.0"};
  CallerRecord& r = callerRecord;
  r.connectRate = "38400";
  r.comPort = 1;
  r.statusLineOn = true;
  r.ansiGraphics = true;
  r.timeLeftAtEntry = 999;
  r.doorStartMinute = static_cast<int16_t>(MinuteOfDay());
  supervisionState.idleLimitSeconds = 240;

  try {
    InstallSignalHandlers();
    SetHangUpHandler(CarrierLost);
    ArmTimer(30, OnTimeCheck);
    SetCallEndingTest(CallEndingEventDue);
    SerialOpen(r.comPort, r.comIrq, 8, 0, 0, 2);
    SetCarrierHandler(OnCarrierEvent);
    EnableCarrierEvent(true);
    while (true) {
      int16_t maxLength = 0, timeLimit = 0, fg = 15, bg = 0;
      DoorInput(maxLength, timeLimit, fg, bg);
    }
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const RunTimeError& error) {
    return 100 + error.code % 100;
  }
}
