// Whether the caller's line speaks telnet: a socket that the drop file calls
// a telnet line, unless its other end is held by one of the door's ancestors
// (the host relaying the call), or LINTEL_TELNET=0 or 1 decides for any line.
#pragma once

#include <string>

namespace lintel {

struct TelnetChoice {
  bool telnet = false;
  std::string why;  // for the sysop: "LINTEL_TELNET=1", "a pty or a pipe", ...
};

TelnetChoice ChooseTelnet(int lineFd, bool dropFileSaysTelnet);

inline bool TelnetWanted(int lineFd, bool dropFileSaysTelnet) {
  return ChooseTelnet(lineFd, dropFileSaysTelnet).telnet;
}

}  // namespace lintel
