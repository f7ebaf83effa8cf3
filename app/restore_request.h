// One restore request per call: file name and volume asked and confirmed,
// the request logged and handed to the sysop's batch file, then the door
// ends with its goodbye.
#pragma once

#include <string>

namespace reelix {

// Returns to the main menu when the request is refused or answered N;
// a confirmed request ends the door.
void RunRestoreRequest();

// The "log.inf" line, always one line: each control character of the
// caller's name, the file or the volume written as "?"; file and volume
// carry their leading blank.
std::string RestoreLogLine(const std::string& file, const std::string& volume);

}  // namespace reelix
