// DORINFOx.DEF: 12 lines and an optional 13th, the node number in the file's
// name. The reader fills the caller record; the writer puts the lines back
// with what the call changed.
#pragma once

namespace lintel {

// Sets dropFileKind, then reads the drop file (DropFileOpenPath).
void ReadDorinfoDef();

// Replaces the drop file with its 12 lines (13 when it had a 13th), each
// ended by CR LF, through a temporary file and a rename.
void WriteDorinfoDef();

}  // namespace lintel
