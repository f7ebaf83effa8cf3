// The drop-file readers, one per host format. Each sets dropFileKind first,
// then fills callerRecord from the file named by dropFilePath.
#pragma once

#include <string>

namespace lintel {

void ReadPcboardSys();
void ReadUsersSys();
void ReadDoorSys();
void ReadCallinfoBbs();
void ReadChainTxt();
void ReadDorinfoDef();
void ReadSfdoorsDat();

using DropFileReader = void (*)();

// The reader for a drop-file path (upper-cased) by the end of its name;
// nullptr for any other name.
DropFileReader ReaderForPath(const std::string& path);

// Runs a reader under the readers' error handler: a run-time error goes
// straight to the error trap, without the big banner.
void RunDropFileReader(DropFileReader reader);

// A drop file too short to read: the bell, message on the local screen (in
// bright red when red), a wait that a local key ends early, the program end.
[[noreturn]] void EndOnShortDropFile(const std::string& message, double seconds, bool red);

}  // namespace lintel
