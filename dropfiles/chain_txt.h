// CHAIN.TXT: 21 lines and an optional block of nine. The reader fills the
// caller record and keeps what the door does not use; the writer puts all 30
// lines back with what the call changed.
#pragma once

namespace lintel {

// Sets dropFileKind, then reads the drop file (DropFileOpenPath).
void ReadChainTxt();

// Replaces the drop file with all 30 lines, each ended by CR LF, through a
// temporary file and a rename.
void WriteChainTxt();

}  // namespace lintel
