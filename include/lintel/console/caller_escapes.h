// The caller's terminal sends its arrows, function keys, Home, End and the
// page keys as escape sequences: ESC, then "[" or "O", any parameter bytes
// and a final byte, or "ESC [ [" and one letter on some consoles. None of it
// is a key an input takes, so each sequence is dropped whole, however its
// bytes arrive; an ESC that starts none is dropped alone.
#pragma once

namespace lintel {

// Where the caller's bytes stand in an escape sequence.
enum class CallerEscape {
  None,     // outside a sequence
  Esc,      // after an ESC
  Bracket,  // after "ESC ["
  Body,     // inside "ESC [" or "ESC O", before the final byte
  Letter,   // after "ESC [ [", before its letter
};

// Whether the caller's byte is a key for the input, moving state past it.
// A control code or a byte above 126 inside a sequence ends the sequence
// and is taken as it would be outside one, so an ENTER is never lost.
bool CallerKeyOutsideEscape(CallerEscape& state, int code);

}  // namespace lintel
