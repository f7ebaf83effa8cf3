#include "dropfiles/drop_file_text.h"

#include <charconv>

#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"

namespace lintel {

std::string NumberText(double value) {
  if (value == 0) return "0";  // never "-0"
  // Room for the longest plain form of a double: 309 digits, or a point
  // and 324 places.
  char text[400];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

std::string NumberWithBlank(double value) {
  return (value < 0 ? "" : " ") + NumberText(value);
}

std::string CarriedNumberText(int line, double value) {
  const std::string* host = CarriedText(line);
  return host != nullptr ? *host : NumberText(value);
}

std::string CarriedNumberWithBlank(int line, double value) {
  const std::string* host = CarriedText(line);
  return host != nullptr ? *host : NumberWithBlank(value);
}

void WriteDropFileLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string contents;
  for (const std::string& line : lines) contents += line + "\r\n";
  ReplaceFile(path, contents);
}

}  // namespace lintel
