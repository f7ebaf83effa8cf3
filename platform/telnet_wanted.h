// Whether the caller's line speaks telnet: a socket that the drop file calls
// a telnet line, unless LINTEL_TELNET=0 or 1 decides for any line.
#pragma once

namespace lintel {

bool TelnetWanted(int lineFd, bool dropFileSaysTelnet);

}  // namespace lintel
