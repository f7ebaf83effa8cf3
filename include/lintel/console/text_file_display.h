// Shows a text file to the caller and the sysop a page of 21 lines at a
// time, with the continue-or-exit pause between pages. Lines that carry their
// own ANSI sequences pass through unchanged; others take colour markup. The
// file is streamed line by line, and a line past the reader's bound is cut,
// so a listing of any length runs in bounded memory.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

// path is trimmed in place. A missing file (or an empty path) gets
// "File not found!" and a 2-second pause. pauseAtEnd 1 waits for ENTER after
// the last page. Errors while reading are run-time errors.
void ShowTextFile(std::string& path, int16_t& pauseAtEnd);

}  // namespace lintel
