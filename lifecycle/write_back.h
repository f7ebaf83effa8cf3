// The drop file written back at the end of the call, in the format it was
// read: text formats replaced whole through a temporary file, the PCBoard
// records rewritten in place.
#pragma once

namespace lintel {

// Picks the writer by dropFileKind; with no reader run, says "Error writing "
// and the path on the local screen.
void WriteBackDropFile();

}  // namespace lintel
