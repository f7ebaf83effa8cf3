// How the 80 x 25 console fits the sysop's terminal: which rows and columns
// of the screen model are shown and, when some do not fit, the one line that
// says so in place of them, so that nothing is cut without a word. The
// screen model itself never changes with the terminal.
#pragma once

#include <string>

namespace lintel {

struct ConsoleFit {
  int shownRows = 0;     // model rows 1..shownRows, from the terminal's top
  int shownColumns = 0;  // model columns 1..shownColumns
  int noticeRow = -1;    // terminal row (from 0) of the notice; -1 when all fits
  std::string notice;    // exactly as wide as the terminal
};

ConsoleFit FitConsole(int terminalRows, int terminalColumns);

}  // namespace lintel
