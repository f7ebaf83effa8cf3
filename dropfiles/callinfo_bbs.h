// CALLINFO.BBS: 30 lines and up to six optional ones. The reader fills the
// caller record and keeps what the door does not use; the writer puts all 36
// lines back with what the call changed.
#pragma once

namespace lintel {

// Sets dropFileKind, then reads the drop file (DropFileOpenPath).
void ReadCallinfoBbs();

// Replaces the drop file with all 36 lines, the optional ones too, each
// ended by CR LF, through a temporary file and a rename.
void WriteCallinfoBbs();

}  // namespace lintel
