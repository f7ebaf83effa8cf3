// SFDOORS.DAT: 32 lines. The reader fills the caller record and keeps what
// the door does not use; the writer puts every line back with what the call
// changed.
#pragma once

namespace lintel {

// Sets dropFileKind, then reads the drop file (DropFileOpenPath).
void ReadSfdoorsDat();

// Replaces the drop file with all 32 lines, each ended by CR LF, through a
// temporary file and a rename.
void WriteSfdoorsDat();

}  // namespace lintel
