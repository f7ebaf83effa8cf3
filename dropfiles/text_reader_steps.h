// Steps that the text drop-file readers share: the check that ends the door
// on a file too short to be a drop file, and the logon time taken from the
// clock for formats that do not carry one.
#pragma once

#include "platform/basics/files.h"

namespace lintel {

// A drop file shorter than 12 bytes: closes it, shows "Error reading " and
// the path in bright red on the local screen, waits 3 seconds (a local key
// ends the wait) and ends the program.
void EndIfShorterThan12Bytes(TextFileReader& file);

// logonTimeText = the clock's "hh:mm", logonMinute = the same time in minutes
// since midnight; the clock is read once so that the two agree.
void SetLogonFromClock();

}  // namespace lintel
