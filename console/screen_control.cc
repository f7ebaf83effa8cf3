#include "lintel/console/screen_control.h"

#include <charconv>
#include <string>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/line/charset_line.h"
#include "platform/machine/machine_helpers.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "supervision/status_line.h"

namespace lintel {

namespace {

constexpr double kUtf8ProbeSeconds = 2;

// A cursor position report, ESC "[" row ";" column "R", read a byte at a
// time: bytes before the ESC and a report that breaks off are skipped.
struct PositionReport {
  std::string text;  // from the ESC on
  int column = 0;
};

// True once a whole report has come; its column is then in the report.
bool TakeReportByte(PositionReport& report, int byte) {
  constexpr size_t kLongest = 16;  // ESC [ row ; column R, with room to spare
  if (byte == Esc) {
    report.text.assign(1, Esc);
    return false;
  }
  if (report.text.empty()) return false;
  report.text += static_cast<char>(byte);
  bool fits = report.text.size() <= kLongest &&
              (report.text.size() == 2 ? byte == '['
                                       : (byte >= '0' && byte <= '9') || byte == ';' || byte == 'R');
  if (!fits) {
    report.text.clear();
    return false;
  }
  if (byte != 'R') return false;
  std::string_view numbers = std::string_view(report.text).substr(2, report.text.size() - 3);
  size_t semicolon = numbers.find(';');
  std::string_view row = numbers.substr(0, semicolon);
  std::string_view column =
      semicolon == std::string_view::npos ? std::string_view() : numbers.substr(semicolon + 1);
  report.text.clear();
  if (row.empty() || column.empty() || column.find(';') != std::string_view::npos) return false;
  std::from_chars(column.data(), column.data() + column.size(), report.column);
  return true;
}

// The column of the caller's position report, or 0 when none came in time
// (or the carrier went).
int AwaitReportedColumn(double seconds) {
  Services& services = CurrentServices();
  double deadline = services.clock->Monotonic() + seconds;
  PositionReport report;
  while (true) {
    while (SerialHasInput()) {
      if (TakeReportByte(report, SerialReadChar())) return report.column;
    }
    if (SerialCarrier() != 0) return 0;
    double left = deadline - services.clock->Monotonic();
    if (left <= 0) return 0;
    int fds[] = {services.serial->InputFd()};
    services.clock->WaitForInput(fds, left);
  }
}

// After a CR, C3 A9 is one character (é) on a UTF-8 terminal and two on
// a single-byte one, so the reported column is 2 or 3.
void DetectUtf8() {
  SerialSend("\r\xC3\xA9\x1b[6n");  // cursor position report request
  int column = AwaitReportedColumn(kUtf8ProbeSeconds);
  SerialFlushInput();
  SerialSend("\r  \r");  // blanks what the probe showed
  DecideCallerCharset(column == 2);
}

}  // namespace

void ClearScreen() {
  consoleState.cursorRow = 1;
  consoleState.cursorColumn = 1;
  if (CallerOnLine()) SerialSend(consoleState.ansiDetected ? AnsiClear : "\f");
  if (!callerRecord.statusLineOn) return;
  ScreenModel& screen = LocalScreen();
  screen.ClearAll();
  RebuildStatusRows();
}

void DetectAnsi() {
  if (!CallerOnLine()) {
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
      if (CallerCharsetUndecided()) DetectUtf8();
      return;
    }
  }
}

}  // namespace lintel
