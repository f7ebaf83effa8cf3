/*
 * Turns numbers and line lists into drop-file text, then hands the whole contents to ReplaceFile
 * in one call.
 */
#include "lifecycle/drop_file_text.h"

#include <charconv>

#include "platform/files.h"

namespace lintel {

std::string NumberText(double value) {
  // Negative zero compares equal to 0, so it is caught here too.
  if (value == 0) return "0";  // never "-0"
  char text[32];
  // The shortest form of a double fits well within 32 characters, so only the end pointer is used.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string NumberWithBlank(double value) {
  return (value < 0 ? "" : " ") + NumberText(value);
}

void WriteDropFileLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string contents;
  for (const std::string& line : lines) contents += line + "\r\n";
  ReplaceFile(path, contents);
}

}  // namespace lintel
