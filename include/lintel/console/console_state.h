// What the caller console shares between its operations: the cursor record
// that stands for the cursor on both screens, the terminal's ANSI mark, and
// the answer of the last input.
#pragma once

#include <cstdint>
#include <string>

#include "lintel/console/caller_escapes.h"

namespace lintel {

inline constexpr char Esc = 27;
inline constexpr const char* CrLf = "\r\n";
// White on black, then clear the screen.
inline constexpr const char* AnsiClear = "\x1b[1;37;40m\x1b[2J";

struct ConsoleState {
  int16_t cursorRow = 1;  // kept within 1 to 23 by DoorPrint
  int16_t cursorColumn = 1;  // kept within 1 to 80 by DoorPrint
  bool ansiDetected = false;
  int16_t rawNextPrint = 0;  // 1: the next DoorPrint shows its text without markup
  std::string lastAnswer;
  int16_t inputNoLineEnd = 0;
  int16_t chatActive = 0;
  // Kept from one input to the next: a sequence may straddle them.
  CallerEscape callerEscape = CallerEscape::None;
};

extern ConsoleState consoleState;

}  // namespace lintel
