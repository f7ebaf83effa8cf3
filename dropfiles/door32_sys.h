// DOOR32.SYS, the drop file of the socket-era hosts: eleven lines that hand
// the door an open line instead of a port number. The reader fills the caller
// record and keeps every line; the writer puts them back with the security
// level and the minutes left as the call leaves them.
#pragma once

namespace lintel {

// Sets dropFileKind, then reads the drop file (DropFileOpenPath). Fewer than 11 lines, or a
// number that does not fit its field, is a run-time error.
void ReadDoor32Sys();

// Replaces the drop file with the lines as read, lines 8 and 9 rewritten,
// each ended by CR LF, through a temporary file and a rename.
void WriteDoor32Sys();

}  // namespace lintel
