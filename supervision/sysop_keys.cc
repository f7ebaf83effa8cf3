#include "supervision/sysop_keys.h"

#include <cstdint>
#include <string>

#include "lintel/console/console_state.h"
#include "lintel/console/door_input.h"
#include "lintel/console/door_print.h"
#include "lintel/console/screen_control.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_shutdown.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/machine/events.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "platform/terminal/keys.h"
#include "supervision/status_line.h"

namespace lintel {

namespace {

struct SysopKey {
  const DosKey& key;
  EventHandler handler;
};

const SysopKey kSysopKeys[] = {
    {kKeyF3, OnPrinterKey}, {kKeyF4, OnPageKey},    {kKeyF5, OnShellKey},
    {kKeyF7, OnAlarmKey},   {kKeyF8, OnDumpKey},    {kKeyF9, OnDisplayKey},
    {kKeyF10, OnChatKey},   {kKeyAltX, OnExitKey},  {kKeyAltN, OnNextKey},
};

// Flips a host flag and shows the key help with its new state.
void ToggleAndShowKeyHelp(bool& flag) {
  flag = !flag;
  supervisionState.keyHelpShown = 0;
  ToggleKeyHelp();
}

// The sysop-next flag exists only for PCBoard hosts.
void ToggleSysopNextFlag(const std::string& letter) {
  if (!PcboardMode()) return;
  callerRecord.sysopNextFlag = callerRecord.sysopNextFlag == letter ? " " : letter;
  if (callerRecord.statusLineOn) ShowStatusLine();
}

void BlankLocalScreen() {
  ScreenModel& screen = LocalScreen();
  screen.SetWindow(1, ScreenModel::kRows);
  screen.ClearWindow();
}

std::string HoursAndMinutes() { return TimeText().substr(0, 5); }

}  // namespace

void OnPrinterKey() { ToggleAndShowKeyHelp(callerRecord.printerOn); }
void OnPageKey() { ToggleAndShowKeyHelp(callerRecord.pageBellOn); }
void OnAlarmKey() { ToggleAndShowKeyHelp(callerRecord.callerAlarmOn); }

void OnShellKey() {
  NewLines(1);
  Print("Sysop has exited to DOS ...", 12, 0, {.lineEnd = 1});
  NewLines(1);
  BlankLocalScreen();
  // The serial port stays open; no event is checked while the shell runs.
  Services& services = CurrentServices();
  services.console->Suspend();
  services.processes->RunShell();
  services.console->Resume();
  BlankLocalScreen();
  // Time at the shell prompt is not keyboard idle time.
  supervisionState.lastKeyTime = static_cast<float>(SecondsSinceMidnight());
  ClearScreen();
  NewLines(2);
  Print("I'm back. Thanks for waiting!", 11, 0, {.lineEnd = 1, .centre = 1});
  NewLines(1);
  Print("Press ENTER to continue", 11, 0, {.lineEnd = 1, .centre = 1});
}

void OnDumpKey() { ExitDoor("Y", "the sysop dropped the caller"); }

void OnDisplayKey() {
  ScreenModel& screen = LocalScreen();
  if (!callerRecord.statusLineOn) {
    EnableKeyTrap(kKeyF10, true);
    callerRecord.statusLineOn = true;
    RebuildStatusRows();
    return;
  }
  // No chat with the local display off: the sysop would not see it.
  callerRecord.statusLineOn = false;
  EnableKeyTrap(kKeyF10, false);
  screen.SetCursorVisible(false);
  screen.ClearAll();
}

void OnChatKey() {
  supervisionState.lastKeyTime = static_cast<float>(SecondsSinceMidnight());
  EnableKeyTrap(kKeyF10, false);
  ClearScreen();
  Print("Sysop CHAT active at " + HoursAndMinutes(), 15, 0,
        {.row = consoleState.cursorRow, .column = consoleState.cursorColumn, .lineEnd = 1});
  const int startMinute = MinuteOfDay();
  // The chat reads into the answer that the interrupted input was filling;
  // that input gets its answer back afterwards instead of the chat's Esc.
  const std::string interruptedAnswer = consoleState.lastAnswer;
  consoleState.chatActive = 1;
  consoleState.cursorRow = 3;
  consoleState.cursorColumn = 1;
  LocalScreen().Locate(3, 1);
  do {
    int16_t maxLength = 0, timeLimit = 0, fg = 10, bg = 0;
    DoorInput(maxLength, timeLimit, fg, bg);
    LocalScreen().Locate(consoleState.cursorRow, consoleState.cursorColumn);
  } while (consoleState.lastAnswer != std::string(1, Esc));
  // F10 stays off while F9 has the local display off.
  EnableKeyTrap(kKeyF10, callerRecord.statusLineOn);
  supervisionState.lastKeyTime = static_cast<float>(SecondsSinceMidnight());
  NewLines(2);
  Print("Sysop CHAT ended at " + HoursAndMinutes(), 15, 0,
        {.row = consoleState.cursorRow, .column = consoleState.cursorColumn, .lineEnd = 1});
  int chatMinutes = MinuteOfDay() - startMinute;
  if (chatMinutes < 0) chatMinutes += 1440;  // the chat crossed midnight
  // Time spent in chat is given back to the caller.
  callerRecord.timeAdjustMinutes = static_cast<int16_t>(callerRecord.timeAdjustMinutes - chatMinutes);
  ShowStatusLine();
  consoleState.lastAnswer = interruptedAnswer;
  consoleState.chatActive = 0;
}

void OnExitKey() { ToggleSysopNextFlag("X"); }
void OnNextKey() { ToggleSysopNextFlag("N"); }

bool ActOnInputSysopKey(const DosKey& key) {
  CallerRecord& r = callerRecord;
  if (key == kKeyUp) {
    r.timeAdjustMinutes = static_cast<int16_t>(r.timeAdjustMinutes - 5);
  } else if (key == kKeyDown) {
    r.timeAdjustMinutes = static_cast<int16_t>(r.timeAdjustMinutes + 5);
  } else if (key == kKeyLeft) {
    --r.securityLevel;
  } else if (key == kKeyRight) {
    ++r.securityLevel;
  } else if (key == kKeyHome) {
    ToggleKeyHelp();
    return true;
  } else {
    return false;
  }
  ShowStatusLine();
  return true;
}

void DefineSysopKeys() {
  for (const SysopKey& sysopKey : kSysopKeys) DefineKeyTrap(sysopKey.key, sysopKey.handler);
}

void EnableSysopKeys() {
  for (const SysopKey& sysopKey : kSysopKeys) EnableKeyTrap(sysopKey.key, true);
}

}  // namespace lintel
