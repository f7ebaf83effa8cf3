// What one print shows, worked out without sending or drawing: colour
// markup turned into ANSI sequences (or stripped for plain terminals), the
// text clamped and centred on the cursor record, the cells for the local
// screen model, and the colours corrected to what the caller gets. Reads no
// module-wide record and writes none; DoorPrint sends and presents it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/screen_model.h"

namespace lintel {

// The cursor record that stands for the cursor on both screens.
struct Cursor {
  int16_t row = 1;
  int16_t column = 1;
};

// Where a print goes besides the caller's line.
struct PrintTarget {
  bool ansi = false;        // the caller's terminal takes cursor positioning
  bool colour = false;      // and colour
  bool localShown = false;  // the local display is on: the screen model gets the cells
};

struct PrintRequest {
  std::string text;
  int16_t fg = 15;
  int16_t bg = 0;
  int16_t blink = 0;
  int16_t beep = 0;
  int16_t row = 0;     // 0 keeps the cursor record's row
  int16_t column = 0;  // 0 keeps its column
  int16_t lineEnd = 0;
  int16_t centre = 0;  // 1 centres the text on its row
  int16_t caseMode = 0;  // 1 upper case, -1 lower case
  bool raw = false;    // the text is shown as typed, markup included
};

// Lays out one print at the cursor: returns the caller's bytes, moves the
// cursor, draws the cells into screen when the local display is on (the
// screen's colour goes back to white on black either way), and leaves the
// case change in print.text and the colour corrections in print.fg and
// print.bg.
std::string LayOutPrint(PrintRequest& print, Cursor& cursor, const PrintTarget& target,
                        ScreenModel& screen);

// Lays out count line ends: the bottom row scrolls the caller's screen with a
// second line end and keeps the cursor on it.
std::string LayOutLineEnds(int count, Cursor& cursor, const PrintTarget& target,
                           ScreenModel& screen);

}  // namespace lintel
