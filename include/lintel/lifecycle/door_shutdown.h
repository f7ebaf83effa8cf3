// The one normal way out: the goodbye while the caller is still there, the
// drop file written back, the serial port handed back without hanging up.
#pragma once

#include <string>

namespace lintel {

// "Y" (any case) says goodbye; every other code ends without one. how says
// for the system log why the call ended. Never returns.
[[noreturn]] void ExitDoor(const std::string& code, const std::string& how = "the caller left");

}  // namespace lintel
