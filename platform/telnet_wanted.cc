#include "platform/telnet_wanted.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

#include "platform/line_holders.h"

namespace lintel {

bool TelnetWanted(int lineFd, bool dropFileSaysTelnet) {
  const char* setting = std::getenv("LINTEL_TELNET");
  if (setting != nullptr && std::string_view(setting) == "0") return false;
  if (setting != nullptr && std::string_view(setting) == "1") return true;
  if (!dropFileSaysTelnet) return false;
  // A telnet call over a pty or a pipe is already plain bytes: the host has done the telnet.
  struct stat status {};
  if (fstat(lineFd, &status) != 0 || !S_ISSOCK(status.st_mode)) return false;
  // So is a socket whose other end the host holds itself: it relays the
  // caller and has taken the telnet off already.
  return SocketPeerHeldByAncestor(lineFd) != Finding::Yes;
}

}  // namespace lintel
