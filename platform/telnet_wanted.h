// Whether the caller's line speaks telnet: a socket that the drop file calls
// a telnet line, unless its other end is held by one of the door's ancestors
// (the host relaying the call), or LINTEL_TELNET=0 or 1 decides for any line.
#pragma once

namespace lintel {

bool TelnetWanted(int lineFd, bool dropFileSaysTelnet);

}  // namespace lintel
