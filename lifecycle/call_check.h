// A dry run of a call's set-up for the sysop (--check): the configuration
// and the drop file read as a call reads them, and what a call would make of
// them, one item a line. Only those two files are opened: no line, no
// console, nothing sent and nothing waited for.
#pragma once

#include <ostream>

namespace lintel {

// 0 when a call could start; 1 when it could not, the failure told on
// standard error as a call tells it.
int CheckCallSetUp(std::ostream& out);

}  // namespace lintel
