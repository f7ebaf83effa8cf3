// Small operations on the local machine, below the caller console: timed
// waits, the file test, the system version, console output that takes ANSI
// sequences, and colour attributes. Nothing here reaches the caller.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

// Sleeps n x 18 / 18.2 seconds (18 ticks a counted second); no key and no
// event handler runs meanwhile.
void WaitSeconds(uint16_t n);

// -1 when the name is empty or nothing of that name exists, else 0.
int16_t FileMissing(const std::string& name);

// The system's version; a major version of 0 is taken as 1.0.
void GetDosVersion(int16_t& major, int16_t& minor);

// Writes text to the local screen as a console driver that takes ANSI
// sequences would.
void DosWrite(const std::string& text);

// foreground + (background AND 15) x 16.
int16_t ColorAttribute(int16_t foreground, int16_t background);

}  // namespace lintel
