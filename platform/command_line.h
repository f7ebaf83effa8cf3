// The program's command tail: its arguments joined by blanks, as the start-up
// reads them.
#pragma once

#include <string>

namespace lintel {

void SetCommandTail(int argc, char** argv);
void SetCommandTail(const std::string& tail);
const std::string& CommandTail();

}  // namespace lintel
