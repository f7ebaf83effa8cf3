#include "platform/line/telnet_wanted.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

#include "platform/line/line_holders.h"

namespace lintel {

TelnetChoice ChooseTelnet(int lineFd, bool dropFileSaysTelnet) {
  const char* setting = std::getenv("LINTEL_TELNET");
  if (setting != nullptr && std::string_view(setting) == "0") return {false, "LINTEL_TELNET=0"};
  if (setting != nullptr && std::string_view(setting) == "1") return {true, "LINTEL_TELNET=1"};
  if (!dropFileSaysTelnet) return {false, "the drop file calls it no telnet line"};
  // A telnet call over a pty or a pipe is already plain bytes: the host has done the telnet.
  struct stat status {};
  if (fstat(lineFd, &status) != 0 || !S_ISSOCK(status.st_mode)) {
    return {false, "no socket: the host has done the telnet"};
  }
  // So is a socket whose other end the host holds itself: it relays the
  // caller and has taken the telnet off already.
  if (SocketPeerHeldByAncestor(lineFd) == Finding::Yes) {
    return {false, "the host holds the socket's other end: it relays the call"};
  }
  return {true, "a socket the drop file calls telnet"};
}

}  // namespace lintel
