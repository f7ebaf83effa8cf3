#include "platform/basics/system_log.h"

#include <syslog.h>

#include <cerrno>
#include <cstdio>

namespace lintel {

void PosixSystemLog::Write(LogLevel level, const std::string& line) {
  // Opened on first use: a door that logs nothing never touches the log.
  static const bool opened = (openlog(program_invocation_short_name, LOG_PID, LOG_USER), true);
  (void)opened;
  syslog(level == LogLevel::Error ? LOG_ERR : LOG_INFO, "%s", line.c_str());
}

std::string LogSafe(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      safe += escaped;
    } else {
      safe += c;
    }
  }
  return safe;
}

}  // namespace lintel
