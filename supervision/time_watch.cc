#include "supervision/time_watch.h"

#include <algorithm>
#include <string>

#include "lintel/console/console_state.h"
#include "lintel/console/door_print.h"
#include "lintel/console/screen_control.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_shutdown.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/basics/state_reset.h"
#include "platform/machine/events.h"
#include "platform/machine/machine_helpers.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "platform/terminal/keys.h"
#include "supervision/status_line.h"

namespace lintel {

namespace {

constexpr double kSecondsPerDay = 86400;

struct ResetWindow {
  double from;
  double to;  // both ends included
};
constexpr ResetWindow kResetWindows[] = {{50, 55}, {110, 115}};

// A send gave up for the idle limit: the idle check ends the call, though
// the input that runs it starts its idle clock afresh.
bool idleLimitReachedInSend = false;
const StateReset idleInSendReset{[] { idleLimitReachedInSend = false; }};

// Seconds since lastKeyTime on the clock of the day, across midnight.
double IdleSeconds(float lastKeyTime) {
  double now = SecondsSinceMidnight();
  // lastKeyTime is single precision, so a key just pressed can read a little
  // ahead of the clock; only a clock far below it has crossed midnight.
  if (now < lastKeyTime - 1) now += kSecondsPerDay;
  return std::max(0.0, now - lastKeyTime);
}

int16_t EffectiveIdleLimit() {
  int16_t limit = supervisionState.idleLimitSeconds;
  return limit < 60 ? 300 : limit;
}

bool RemoteCall() { return !callerRecord.localMode || callerRecord.connectRate != "LOCAL"; }

bool InResetWindow(double idle) {
  return std::any_of(std::begin(kResetWindows), std::end(kResetWindows),
                     [idle](const ResetWindow& w) { return idle >= w.from && idle <= w.to; });
}

// 240 seconds read "4.0 minutes"; a part minute shows two digits of
// hundredths, so 90 seconds read "1.50 minutes".
std::string TimeoutMessage(int16_t limitSeconds) {
  int rest = limitSeconds % 60;
  std::string hundredths = std::to_string(rest * 100 / 60);
  if (rest != 0 && hundredths.size() < 2) hundredths = "0" + hundredths;
  return "Keyboard timeout after " + std::to_string(limitSeconds / 60) + "." + hundredths +
         " minutes . . .";
}

// Reopens the port of an idle remote call; a carrier missing afterwards is a
// lost carrier. A line the door cannot open again (standard input and output,
// a handle the host passed down, the host's socket server) keeps the pause
// and the carrier test but stays open: closing it would lose the caller.
void ResetSerialPort() {
  CallerRecord& r = callerRecord;
  const SerialLine* line = CurrentServices().serial;
  const bool reopen = line == nullptr || line->Reopenable();
  EnableCarrierEvent(false);
  if (reopen) SerialClose();
  WaitSeconds(2);
  if (reopen) SerialOpen(r.comPort, r.comIrq, 8, 0, 0, 2);
  if (SerialCarrier() != 0) {
    CarrierLost();
    return;
  }
  SetCarrierHandler(OnCarrierEvent);
  EnableCarrierEvent(true);
  r.localMode = false;
}

}  // namespace

void OnTimeCheck() {
  ShowStatusLine();
  if (callerRecord.timeLeftMinutes < 2) {
    NewLines(1);
    Print("Sorry, but your time has expired!", 12, 0, {.lineEnd = 1, .centre = 1, .beep = 1});
    ExitDoor("Y", "the caller's time ran out");
  }
  LocalScreen().Locate(consoleState.cursorRow, consoleState.cursorColumn);
}

void CarrierLost() {
  if (callerRecord.statusLineOn) {
    ClearScreen();
    ScreenModel& screen = LocalScreen();
    screen.SetColor(12, 0);
    screen.Locate(10, 20);
    screen.Write("Carrier lost ...");
    screen.SetColor(11, 0);
    screen.Write(" Loading " + callerRecord.bbsSoftwareName);
    screen.NewLine();
  }
  ExitDoor("N", "the carrier was lost");
}

void OnCarrierEvent() { CarrierLost(); }

void CheckIdleTime(const float& lastKeyTime) {
  double idle = IdleSeconds(lastKeyTime);
  supervisionState.idleLimitSeconds = EffectiveIdleLimit();
  int16_t limit = supervisionState.idleLimitSeconds;
  if (idle > limit || idleLimitReachedInSend) {
    NewLines(2);
    Print(TimeoutMessage(limit), 12, 0, {.lineEnd = 1, .centre = 1, .beep = 1});
    WaitSeconds(3);
    ExitDoor("Y", "the keyboard was idle");
  }
  if (InResetWindow(idle) && RemoteCall()) ResetSerialPort();
}

bool CallEndingEventDue(double secondsWithoutRoom) {
  if (KeyTrapPending(kKeyF8) || idleLimitReachedInSend) return true;
  if (TimerDue()) {
    UpdateTimeLeft();
    if (callerRecord.timeLeftMinutes < 2) return true;
  }
  const double limit = EffectiveIdleLimit();
  if (secondsWithoutRoom > limit && IdleSeconds(supervisionState.lastKeyTime) > limit) {
    idleLimitReachedInSend = true;
  }
  return idleLimitReachedInSend;
}

double SecondsUntilIdleWatch(float lastKeyTime) {
  double idle = IdleSeconds(lastKeyTime);
  double until = EffectiveIdleLimit() - idle;
  if (RemoteCall()) {
    for (const ResetWindow& window : kResetWindows) {
      if (idle >= window.from && idle <= window.to) return 0;
      if (idle < window.from) until = std::min(until, window.from - idle);
    }
  }
  return std::max(0.0, until);
}

}  // namespace lintel
