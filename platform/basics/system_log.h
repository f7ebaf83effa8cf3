// The machine's system log: what a sysop of many nodes looks up afterwards
// (each call's start and end, restore requests, failures). Abstract so
// tests can read what was logged; PosixSystemLog writes through syslog(3)
// under the program's name, with its pid.
#pragma once

#include <string>
#include <string_view>

namespace lintel {

enum class LogLevel { Info, Error };

class SystemLog {
 public:
  virtual ~SystemLog() = default;
  // line holds no control character (see LogSafe).
  virtual void Write(LogLevel level, const std::string& line) = 0;
};

class PosixSystemLog final : public SystemLog {
 public:
  void Write(LogLevel level, const std::string& line) override;
};

// text with each control character (codes 0 to 31 and 127) written as \xNN,
// so that no text of a host's or a caller's can forge a line or reach a
// terminal that shows the log.
std::string LogSafe(std::string_view text);

}  // namespace lintel
