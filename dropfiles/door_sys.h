// DOOR.SYS, the 52-line drop file most hosts write, or its original layout
// of 31 lines. The reader fills the caller record and keeps what the door
// does not use; the writer puts every line back with what the call changed.
#pragma once

namespace lintel {

// Sets dropFileKind, then reads the drop file (DropFileOpenPath). A file of
// fewer than 12 bytes ends the door with "Error reading "; exactly 31 lines
// are the original layout, whose lines 32 to 52 read as empty (the logon
// time is the clock's); fewer than 31 lines, 32 to 51, or a number that
// does not fit its field, is a run-time error.
void ReadDoorSys();

// Replaces the drop file with the layout's 31 or 52 lines and any lines the
// host wrote after them, each ended by CR LF, through a temporary file and a
// rename.
void WriteDoorSys();

}  // namespace lintel
