#include "lintel/console/door_print.h"

#include <utility>

#include "console/print_layout.h"
#include "console/print_target.h"
#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/machine/events.h"
#include "platform/machine/services.h"

namespace lintel {

void DoorPrint(std::string& text, int16_t& fg, int16_t& bg, int16_t& blink, int16_t& beep,
               int16_t& row, int16_t& column, int16_t& lineEnd, int16_t& centre, int16_t& caseMode) {
  // Taken before the event check: a handler that prints there must neither
  // use nor clear this call's flag.
  const bool raw = consoleState.rawNextPrint != 0;
  consoleState.rawNextPrint = 0;
  EventCheck();
  // The text moves through the layout and back: no copy per print.
  PrintRequest print{.text = std::move(text), .fg = fg, .bg = bg, .blink = blink, .beep = beep, .row = row,
                     .column = column, .lineEnd = lineEnd, .centre = centre,
                     .caseMode = caseMode, .raw = raw};
  Cursor cursor = RecordedCursor();
  std::string toCaller = LayOutPrint(print, cursor, CurrentPrintTarget(), LocalScreen());
  text = std::move(print.text);
  fg = print.fg;
  bg = print.bg;
  RecordCursor(cursor);
  SendToCaller(toCaller);
  consoleState.rawNextPrint = 0;
}

void NewLines(const int16_t& count) {
  EventCheck();
  Cursor cursor = RecordedCursor();
  std::string toCaller = LayOutLineEnds(count, cursor, CurrentPrintTarget(), LocalScreen());
  RecordCursor(cursor);
  SendToCaller(toCaller);
}

void Print(std::string text, int16_t fg, int16_t bg, PrintOptions options) {
  int16_t caseMode = 0;
  DoorPrint(text, fg, bg, options.blink, options.beep, options.row, options.column,
            options.lineEnd, options.centre, caseMode);
}

}  // namespace lintel
