/*
 * Builds each result as a new string, so it outlives the view it was cut from.
 */
#include "platform/basics/text_helpers.h"

#include <cctype>

namespace lintel {

std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Mid(std::string_view text, size_t start, size_t count) {
  // Position 0 is turned away before start - 1 could wrap around; Mid("abcd", 3, 5) starts at
  // index 2 and gives "cd".
  if (start < 1 || start > text.size()) return {};
  return std::string(text.substr(start - 1, count));
}

std::string Right(std::string_view text, size_t count) {
  return std::string(text.substr(text.size() > count ? text.size() - count : 0));
}

}  // namespace lintel
