// DOOR.SYS, the 52-line drop file most hosts write. The reader fills the
// caller record and keeps what the door does not use; the writer puts every
// line back with what the call changed.
#pragma once

namespace lintel {

// Sets dropFileKind, then reads the drop file (DropFileOpenPath). A file of
// fewer than 12 bytes ends the door with "Error reading "; fewer than 52
// lines, or a number that does not fit its field, is a run-time error.
void ReadDoorSys();

// Replaces the drop file with all 52 lines, each ended by CR LF, through a
// temporary file and a rename.
void WriteDoorSys();

}  // namespace lintel
