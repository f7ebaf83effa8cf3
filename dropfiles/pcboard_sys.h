// PCBOARD.SYS and USERS.SYS, the PCBoard host's record files. The readers
// take the caller from PCBOARD.SYS and the host's users file, or from
// USERS.SYS; the writers rewrite record 1 in place with what the call
// changed.
#pragma once

namespace lintel {

// Each sets dropFileKind, then reads the drop file (DropFileOpenPath).
void ReadPcboardSys();
void ReadUsersSys();

void WritePcboardSys();
void WriteUsersSys();  // also the PCBOARD.SYS beside it

}  // namespace lintel
