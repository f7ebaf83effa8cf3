#include "supervision/status_line.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_settings.h"
#include "lintel/lifecycle/error_trap.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/basics/run_time_error.h"
#include "platform/line/charset_line.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"

namespace lintel {

namespace {

constexpr int kStatusRow = 24;
constexpr int kInfoRow = 25;

// Writes text at a position, clipped at column 80 so that the status rows
// never wrap or scroll; returns the column after it.
int Put(int row, int column, std::string_view text, int fg, int bg) {
  ScreenModel& screen = LocalScreen();
  screen.SetColor(fg, bg);
  screen.Locate(row, column);
  int room = ScreenModel::kColumns - column + 1;
  screen.Write(text.substr(0, std::max(0, room)));
  return column + static_cast<int>(text.size());
}

void BlankStatusRows() {
  const std::string blanks(ScreenModel::kColumns, ' ');
  Put(kStatusRow, 1, blanks, 0, 7);
  Put(kInfoRow, 1, blanks, 0, 7);
}

// The node number in yellow on red, with a blank after one digit.
int PutNodeField() {
  int16_t node = callerRecord.nodeNumber;
  std::string text = std::to_string(node);
  if (node < 10) text += ' ';
  return Put(kStatusRow, 1, text, 14, 4);
}

// A number right-aligned in three columns.
std::string ThreeColumns(int n) {
  std::string text = std::to_string(n);
  return text.size() < 3 ? std::string(3 - text.size(), ' ') + text : text;
}

std::string WithThousands(int n) {
  std::string digits = std::to_string(n);
  return digits.substr(0, digits.size() - 3) + "," + digits.substr(digits.size() - 3);
}

std::string TimesOnText(int16_t timesOn) {
  if (timesOn >= 1000) return WithThousands(timesOn);
  if (timesOn >= 10) return std::to_string(timesOn);
  return (timesOn < 0 ? "" : " ") + std::to_string(timesOn) + " ";
}

void DrawStatusFields() {
  const CallerRecord& r = callerRecord;
  int column = PutNodeField();
  bool errorMark = !r.localMode && r.errorCorrecting;
  column = Put(kStatusRow, column, "(" + r.connectRate + (errorMark ? "E" : "") + ") " + r.userName,
               0, 7);
  std::string door = doorSettings.doorName + doorSettings.doorVersion;
  int centred = (79 - static_cast<int>(door.size())) / 2;
  Put(kStatusRow, column > centred ? column + 2 : centred, door, 0, 7);
  Put(kStatusRow, 71, ThreeColumns(r.minutesOn), 0, 7);
  if (PcboardMode()) Put(kStatusRow, 74, r.sysopNextFlag, 16, 7);
  Put(kStatusRow, 75, r.logonTimeText, 0, 7);

  Put(kInfoRow, 1, consoleState.ansiDetected ? "G" : "A", 0, 7);
  // The caller's line sends UTF-8: marked beside the terminal mark.
  if (!r.localMode && CallerGetsUtf8()) Put(kInfoRow, 2, "U", 0, 7);
  // The date's field holds eight characters: a host's longer text is cut.
  Put(kInfoRow, 3, "(" + r.lastCallDate.substr(0, 8) + ")  ", 0, 7);
  // The number in the parentheses has no source; it always shows 0.
  Put(kInfoRow, 15, "Sec(0)=" + std::to_string(r.securityLevel), 0, 7);
  column = Put(kInfoRow, 27, "Times On=" + TimesOnText(r.timesOn), 0, 7);
  Put(kInfoRow, column,
      "  Up:Dn=" + std::to_string(r.uploads) + ":" + std::to_string(r.downloads), 0, 7);
  Put(kInfoRow, 60, "HOME=Help", 0, 7);
  Put(kInfoRow, 71, ThreeColumns(r.timeLeftMinutes), 0, 7);
  Put(kInfoRow, 75, TimeText().substr(0, 5), 0, 7);
}

void DrawKeyHelp() {
  int column = PutNodeField();
  std::string keys =
      PcboardMode()
          ? "ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1a = Level+   \x1b = Level-"
          : " \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     \x1b = Subtract Level ";
  Put(kStatusRow, column, keys, 0, 7);
  Put(kInfoRow, 1, "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat",
      0, 7);
  Put(kInfoRow, 12, callerRecord.printerOn ? "Y" : "N", 0, 7);
  Put(kInfoRow, 24, callerRecord.pageBellOn ? "Y" : "N", 0, 7);
  Put(kInfoRow, 47, callerRecord.callerAlarmOn ? "Y" : "N", 0, 7);
}

// Back to the door's own text window, cursor at the record.
void RestoreWindow(bool visibleCursor) {
  ScreenModel& screen = LocalScreen();
  screen.SetWindow(1, 23);
  screen.SetColor(7, 0);
  screen.Locate(consoleState.cursorRow, consoleState.cursorColumn);
  if (visibleCursor) screen.SetCursorVisible(true);
}

// The status line's own error handler: straight to the trap.
template <typename Body>
void WithStatusLineHandler(Body body) {
  try {
    body();
  } catch (const RunTimeError& error) {
    ErrorTrap(error.code, error.location, error.subject);
  }
}

}  // namespace

void ShowStatusLine() {
  WithStatusLineHandler([] {
    UpdateTimeLeft();
    if (callerRecord.statusLineOn) {
      LocalScreen().SetWindow(1, ScreenModel::kRows);
      if (supervisionState.keyHelpShown == 1) {
        supervisionState.keyHelpShown = 0;
        BlankStatusRows();
      }
      DrawStatusFields();
      RestoreWindow(false);
    }
    LocalScreen().SetWindow(1, 23);
    LocalScreen().SetColor(7, 0);
  });
}

void RebuildStatusRows() {
  ScreenModel& screen = LocalScreen();
  screen.SetWindow(1, ScreenModel::kRows);
  BlankStatusRows();
  screen.SetColor(7, 0);
  screen.SetWindow(1, 23);
  screen.Locate(1, 1);
  screen.SetCursorVisible(true);
  ShowStatusLine();
}

void ToggleKeyHelp() {
  WithStatusLineHandler([] {
    if (supervisionState.keyHelpShown == 0) {
      supervisionState.keyHelpShown = 1;
      if (!callerRecord.statusLineOn) return;
      LocalScreen().SetWindow(1, ScreenModel::kRows);
      BlankStatusRows();
      DrawKeyHelp();
      consoleState.cursorRow = std::min<int16_t>(consoleState.cursorRow, 23);
      RestoreWindow(true);
      return;
    }
    supervisionState.keyHelpShown = 0;
    if (!callerRecord.statusLineOn) return;
    LocalScreen().SetWindow(1, ScreenModel::kRows);
    BlankStatusRows();
    RestoreWindow(true);
    ShowStatusLine();
  });
}

}  // namespace lintel
