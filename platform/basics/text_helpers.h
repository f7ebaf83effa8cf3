// Text helpers every floor uses: blanks trimmed, upper case, and pieces of a
// text by character position (as the hosts' date and time fields are taken
// apart). A piece past the end of the text is shorter or empty, never an
// error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lintel {

// Leading and trailing blanks removed.
std::string Trim(std::string_view text);
std::string UpperCase(std::string_view text);

// count characters from position start (counted from 1).
std::string Mid(std::string_view text, size_t start, size_t count);
// The last count characters (all of a shorter text).
std::string Right(std::string_view text, size_t count);

}  // namespace lintel
