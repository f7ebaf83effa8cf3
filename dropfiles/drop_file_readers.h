// The choice of drop-file reader by the file's name, and the end the readers
// share for a file too short to read. Each format's reader sits with its
// writer in the file named for the format; each sets dropFileKind first, then
// fills callerRecord from the file DropFileOpenPath names.
#pragma once

#include <string>

namespace lintel {

using DropFileReader = void (*)();

// The reader for a drop-file path (upper-cased) by the end of its name;
// nullptr for any other name.
DropFileReader ReaderForPath(const std::string& path);

// A drop file too short to read: the failure told, the bell, message on the
// local screen (in bright red when red), a wait that a local key ends early,
// the program end.
[[noreturn]] void EndOnShortDropFile(const std::string& message, double seconds, bool red);

// For a check of the set-up: a file too short to read ends the reading at
// once, told but with nothing drawn and no wait.
void ReadDropFilesOnly(bool only);

}  // namespace lintel
