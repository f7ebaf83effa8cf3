#include "lintel/console/text_file_display.h"

#include <string_view>

#include "lintel/console/console_state.h"
#include "lintel/console/door_print.h"
#include "lintel/console/prompts.h"
#include "lintel/console/screen_control.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/basics/text_helpers.h"
#include "platform/machine/events.h"
#include "platform/machine/machine_helpers.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"

namespace lintel {

namespace {

constexpr int kPageLines = 21;

// A line that draws with its own escape sequences: ESC among the first 5 or
// the last 7 characters. One ending in a sequence leaves the cursor where
// the sequence put it, so it does not count as a line of the page.
struct AnsiMarks {
  bool ansi = false;
  bool endsInSequence = false;
};

AnsiMarks ClassifyLine(std::string_view line) {
  AnsiMarks marks;
  marks.endsInSequence = line.substr(line.size() < 7 ? 0 : line.size() - 7).find(Esc) !=
                         std::string_view::npos;
  marks.ansi = marks.endsInSequence || line.substr(0, 5).find(Esc) != std::string_view::npos;
  return marks;
}

// Shows the line unchanged on both screens; the caller's copy is followed by
// a byte 0, as the door has always sent it. Returns the page lines it takes:
// 1, or 0 when it ends in a sequence.
int PassThroughAnsiLine(const std::string& line, bool endsInSequence) {
  EventCheck();
  if (callerRecord.statusLineOn) {
    LocalScreen().Locate(consoleState.cursorRow, consoleState.cursorColumn);
    DosWrite(line);
  }
  if (CallerOnLine()) SerialSend(line + '\0');
  if (endsInSequence) return 0;
  ++consoleState.cursorRow;
  consoleState.cursorColumn = 1;
  if (CallerOnLine()) SerialSend(CrLf);
  return 1;
}

}  // namespace

void ShowTextFile(std::string& path, int16_t& pauseAtEnd) {
  path = Trim(path);
  if (FileMissing(path) != 0) {
    NewLines(1);
    Print("File not found!", 12, 0, {.lineEnd = 1, .centre = 1, .beep = 1});
    WaitSeconds(2);
    return;
  }
  ClearScreen();
  int lineCount = 1;
  TextFileReader reader(path);
  std::string line;
  while (reader.ReadLine(line)) {
    AnsiMarks marks = ClassifyLine(line);
    if (marks.ansi) {
      lineCount += PassThroughAnsiLine(line, marks.endsInSequence);
    } else {
      Print(line, 15, 0,
            {.row = consoleState.cursorRow, .column = consoleState.cursorColumn, .lineEnd = 1});
      ++lineCount;
    }
    if (lineCount > kPageLines) {
      PressEnterOrExit();
      if (UpperCase(consoleState.lastAnswer) == "E") break;
      lineCount = 1;
      ClearScreen();
    }
  }
  reader.Close();
  if (pauseAtEnd == 1) PressEnter();
}

}  // namespace lintel
