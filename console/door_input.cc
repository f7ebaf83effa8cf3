#include "console/door_input.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "console/console_state.h"
#include "console/door_print.h"
#include "dropfiles/caller_record.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/serial_driver.h"
#include "platform/services.h"
#include "platform/time_of_day.h"
#include "supervision/status_line.h"
#include "supervision/supervision_state.h"
#include "supervision/time_watch.h"

namespace lintel {

namespace {

constexpr int16_t kRightMargin = 80;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kFirstPrintable = 31;
constexpr int kLastPrintable = 127;

// A dropped DCD on a real serial port wakes no poll, so an idle input still
// tests the carrier this often.
constexpr double kLongestWait = 1.0;
// The idle limit and the time limit are passed only once the clock is beyond
// them, so a wait for a deadline ends a moment after it.
constexpr double kPastDeadline = 0.005;

enum class KeyResult { Continue, EndWithLineEndRule, End };

// Who typed: a word wrap blanks the moved word in the echo colours for the
// caller, in light cyan for the sysop.
enum class Side { Caller, Sysop };

float ClockNow() { return static_cast<float>(SecondsSinceMidnight()); }

bool Printable(int code) { return code >= kFirstPrintable && code <= kLastPrintable; }

// Shows text at the cursor record on both screens exactly as typed.
void Echo(const std::string& text, int16_t& fg, int16_t& bg) {
  consoleState.rawNextPrint = 1;
  std::string shown = text;
  int16_t blink = 0, beep = 0, row = 0, column = 0, lineEnd = 0, centre = 0, caseMode = 0;
  DoorPrint(shown, fg, bg, blink, beep, row, column, lineEnd, centre, caseMode);
}

void EraseLast() {
  std::string& answer = consoleState.lastAnswer;
  if (answer.empty()) return;
  if (callerRecord.statusLineOn) LocalScreen().Write("\x1d \x1d");  // 29 is cursor left
  if (!callerRecord.localMode) SerialSend("\b \b");
  answer.pop_back();
  --consoleState.cursorColumn;
}

// At the right margin the word being typed moves to the next row and the
// input ends; false when the answer holds no blank to break at.
bool WrapWord(Side side, int16_t& fg, int16_t& bg) {
  const std::string& answer = consoleState.lastAnswer;
  size_t blank = answer.rfind(' ');
  if (blank == std::string::npos) return false;
  std::string tail = answer.substr(blank + 1);
  consoleState.cursorColumn =
      static_cast<int16_t>(consoleState.cursorColumn - static_cast<int>(tail.size()));
  std::string blanks(tail.size(), ' ');
  if (side == Side::Caller) {
    Echo(blanks, fg, bg);
  } else {
    int16_t sysopFg = 11, sysopBg = 0;
    Echo(blanks, sysopFg, sysopBg);
  }
  NewLines(1);
  Echo(tail, fg, bg);
  return true;
}

KeyResult EchoAndAppend(char ch, Side side, int16_t maxLength, int16_t& fg, int16_t& bg) {
  Echo(std::string(1, ch), fg, bg);
  consoleState.lastAnswer += ch;
  if (consoleState.cursorColumn >= kRightMargin && WrapWord(side, fg, bg)) return KeyResult::End;
  if (maxLength > 0 && consoleState.lastAnswer.size() >= static_cast<size_t>(maxLength)) {
    return KeyResult::EndWithLineEndRule;
  }
  return KeyResult::Continue;
}

// The caller's backspace and ENTER do not count as activity for the idle
// watch; only printable characters do.
KeyResult CallerKey(int code, int16_t maxLength, int16_t& fg, int16_t& bg) {
  if (code == kBackspace) {
    EraseLast();
  } else if (code == kEnter) {
    return KeyResult::EndWithLineEndRule;
  } else if (Printable(code)) {
    supervisionState.lastKeyTime = ClockNow();
    return EchoAndAppend(static_cast<char>(code), Side::Caller, maxLength, fg, bg);
  }
  return KeyResult::Continue;
}

KeyResult SysopKey(const DosKey& key, int16_t maxLength, int16_t& fg, int16_t& bg) {
  CallerRecord& r = callerRecord;
  if (key == kKeyUp) {
    r.timeAdjustMinutes = static_cast<int16_t>(r.timeAdjustMinutes - 5);
    ShowStatusLine();
  } else if (key == kKeyDown) {
    r.timeAdjustMinutes = static_cast<int16_t>(r.timeAdjustMinutes + 5);
    ShowStatusLine();
  } else if (key == kKeyLeft) {
    --r.securityLevel;
    ShowStatusLine();
  } else if (key == kKeyRight) {
    ++r.securityLevel;
    ShowStatusLine();
  } else if (key == kKeyEsc) {
    if (consoleState.chatActive == 1) {
      consoleState.lastAnswer = std::string(1, Esc);
      return KeyResult::End;
    }
  } else if (key == kKeyHome) {
    ToggleKeyHelp();
  } else if (key.size() == 1) {
    int code = static_cast<unsigned char>(key[0]);
    if (code == kBackspace) {
      EraseLast();
    } else if (Printable(code)) {
      return EchoAndAppend(key[0], Side::Sysop, maxLength, fg, bg);
    } else if (code == kEnter) {
      return KeyResult::EndWithLineEndRule;
    }
  }
  return KeyResult::Continue;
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

// Blocks until a pass would have something to do: a key on either side, a
// hang-up signal, or the nearest deadline (the timer, the idle watch, the
// time limit). An idle input thus costs no processor time, and it acts on
// everything when the polling loop it stands for would.
void WaitForNextStep(double start, int16_t timeLimit) {
  // An event queued during the pass (a trapped key read along with the
  // others) is run now, as the next pass would run it at once.
  EventCheck();
  double seconds = std::min({kLongestWait, SecondsUntilTimer(),
                             SecondsUntilIdleWatch(supervisionState.lastKeyTime)});
  if (timeLimit != 0) {
    seconds = std::min(seconds, start + std::abs(timeLimit) - SecondsSinceMidnight());
  }
  WaitForActivity(std::max(0.0, seconds) + kPastDeadline);
}

}  // namespace

void DoorInput(int16_t& maxLength, int16_t& timeLimit, int16_t& fg, int16_t& bg) {
  consoleState.lastAnswer.clear();
  supervisionState.lastKeyTime = ClockNow();
  const double start = SecondsSinceMidnight();
  while (true) {
    EventCheck();
    if (!callerRecord.localMode && SerialCarrier() != 0) CarrierLost();
    float lastKeyTime = supervisionState.lastKeyTime;
    CheckIdleTime(lastKeyTime);

    bool keyTaken = false;
    KeyResult result = KeyResult::Continue;
    if (!callerRecord.localMode) {
      if (int code = SerialReadChar(); code != 0) {
        keyTaken = true;
        result = CallerKey(code, maxLength, fg, bg);
      }
    }
    if (result == KeyResult::Continue) {
      if (DosKey key = TakeLocalKey(); !key.empty()) {
        keyTaken = true;
        supervisionState.lastKeyTime = ClockNow();
        result = SysopKey(key, maxLength, fg, bg);
      }
    }
    if (result == KeyResult::EndWithLineEndRule) {
      EndLine();
      return;
    }
    if (result == KeyResult::End) return;

    if (TimeLimitPassed(start, timeLimit)) {
      consoleState.lastAnswer = "-1";
      return;
    }
    if (!keyTaken) WaitForNextStep(start, timeLimit);
  }
}

}  // namespace lintel
