/*
 * Cuts pieces out of a text, clamping rather than throwing: Mid("ABCDE", 2, 3) counts from 1 and
 * gives "BCD", Right("AB", 5) gives "AB".
 */
#include "dropfiles/text_slices.h"

namespace lintel {

std::string Mid(std::string_view text, size_t start, size_t count) {
  if (start < 1 || start > text.size()) return {};
  return std::string(text.substr(start - 1, count));
}

std::string Right(std::string_view text, size_t count) {
  return std::string(text.substr(text.size() > count ? text.size() - count : 0));
}

}  // namespace lintel
