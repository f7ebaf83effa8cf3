#include "lintel/console/door_input.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "console/line_editor.h"
#include "console/print_target.h"
#include "lintel/console/caller_escapes.h"
#include "lintel/console/console_state.h"
#include "lintel/console/door_print.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "platform/machine/wait.h"
#include "platform/terminal/keys.h"
#include "supervision/sysop_keys.h"
#include "supervision/time_watch.h"

namespace lintel {

namespace {

float ClockNow() { return static_cast<float>(SecondsSinceMidnight()); }

// Lays out one key's edit of the answer, then sends it and keeps it.
InputEnd EditAnswer(int code, Typist typist, int16_t maxLength, int16_t& fg, int16_t& bg) {
  LineInProgress line{consoleState.lastAnswer, RecordedCursor(), fg, bg};
  KeyEdit edit = EditLine(line, code, typist, maxLength, CurrentPrintTarget(), LocalScreen());
  consoleState.lastAnswer = line.answer;
  RecordCursor(line.cursor);
  fg = line.fg;
  bg = line.bg;
  SendToCaller(edit.toCaller);
  return edit.end;
}

// The caller's backspace and ENTER do not count as activity for the idle
// watch; only printable characters do.
InputEnd CallerKey(int code, int16_t maxLength, int16_t& fg, int16_t& bg) {
  if (Printable(code)) supervisionState.lastKeyTime = ClockNow();
  return EditAnswer(code, Typist::Caller, maxLength, fg, bg);
}

InputEnd SysopKey(const DosKey& key, int16_t maxLength, int16_t& fg, int16_t& bg) {
  if (ActOnInputSysopKey(key)) return InputEnd::None;
  if (key == kKeyEsc) {
    if (consoleState.chatActive != 1) return InputEnd::None;
    consoleState.lastAnswer = std::string(1, Esc);
    return InputEnd::Now;
  }
  if (key.size() != 1) return InputEnd::None;
  return EditAnswer(static_cast<unsigned char>(key[0]), Typist::Sysop, maxLength, fg, bg);
}

// ENTER and a full answer end the line, unless the prompt asked for once
// not to.
void EndLine() {
  if (consoleState.inputNoLineEnd == 1) {
    consoleState.inputNoLineEnd = 0;
    return;
  }
  NewLines(1);
}

bool TimeLimitPassed(double start, int16_t timeLimit) {
  return timeLimit != 0 && SecondsSinceMidnight() - start > std::abs(timeLimit);
}

double SecondsUntilTimeLimit(double start, int16_t timeLimit) {
  if (timeLimit == 0) return std::numeric_limits<double>::infinity();
  return start + std::abs(timeLimit) - SecondsSinceMidnight();
}

}  // namespace

void DoorInput(int16_t& maxLength, int16_t& timeLimit, int16_t& fg, int16_t& bg) {
  consoleState.lastAnswer.clear();
  supervisionState.lastKeyTime = ClockNow();
  const double start = SecondsSinceMidnight();
  while (true) {
    EventCheck();
    if (CallerOnLine() && SerialCarrier() != 0) CarrierLost();
    float lastKeyTime = supervisionState.lastKeyTime;
    CheckIdleTime(lastKeyTime);

    bool keyTaken = false;
    InputEnd end = InputEnd::None;
    if (CallerOnLine()) {
      if (int code = SerialReadChar(); code != 0) {
        keyTaken = true;
        if (CallerKeyOutsideEscape(consoleState.callerEscape, code)) end = CallerKey(code, maxLength, fg, bg);
      }
    }
    if (end == InputEnd::None) {
      if (DosKey key = TakeLocalKey(); !key.empty()) {
        keyTaken = true;
        supervisionState.lastKeyTime = ClockNow();
        end = SysopKey(key, maxLength, fg, bg);
      }
    }
    // The caller waits to see each key echoed: it goes out now, not after
    // the next pass's checks.
    if (keyTaken) SerialFlushOutput();
    if (end == InputEnd::LineEnd) {
      EndLine();
      return;
    }
    if (end == InputEnd::Now) return;

    if (TimeLimitPassed(start, timeLimit)) {
      consoleState.lastAnswer = "-1";
      return;
    }
    if (!keyTaken) {
      // An event queued during the pass (a trapped key read along with the
      // others) is run now, as the next pass would run it at once.
      EventCheck();
      WaitForNextStep({SecondsUntilIdleWatch(supervisionState.lastKeyTime),
                       SecondsUntilTimeLimit(start, timeLimit)});
    }
  }
}

}  // namespace lintel
