// The line editing of an input, one key at a time and without I/O: the
// answer so far, the cursor record and the echo colours in; the answer, the
// caller's bytes, the local screen's cells and whether the input ends out.
// DoorInput reads the keys and sends what this lays out.
#pragma once

#include <cstdint>
#include <string>

#include "console/print_layout.h"
#include "platform/terminal/screen_model.h"

namespace lintel {

// Who typed: a word wrap blanks the moved word in the echo colours for the
// caller, in light cyan for the sysop.
enum class Typist { Caller, Sysop };

enum class InputEnd {
  None,
  LineEnd,  // ends with a line end, unless the prompt asked for none once
  Now,      // ends where it stands
};

struct LineInProgress {
  std::string answer;
  Cursor cursor;
  int16_t fg = 15;  // the echo colours, corrected as the caller gets them
  int16_t bg = 0;
};

struct KeyEdit {
  std::string toCaller;
  InputEnd end = InputEnd::None;
};

// The codes an input takes into the answer: 31 to 126.
bool Printable(int code);

// Applies one key code to the line: backspace (8, or 127 as most terminals
// send it) takes the last character back
// on both screens, ENTER ends the line, a printable code is echoed as typed
// and added (at the right margin the word being typed moves to the next row
// and ends the input; maxLength above 0 ends it once the answer is that
// long), and any other code does nothing.
KeyEdit EditLine(LineInProgress& line, int code, Typist typist, int16_t maxLength,
                 const PrintTarget& target, ScreenModel& screen);

}  // namespace lintel
