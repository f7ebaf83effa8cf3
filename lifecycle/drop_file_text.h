// Drop-file text as the writers put it: numbers in their shortest decimal
// form that reads back as the same value, and whole files of CR LF lines.
#pragma once

#include <string>
#include <vector>

namespace lintel {

// "5", "-1", "2.5": no decimal point for whole values.
std::string NumberText(double value);
// A blank before a value that is not negative: " 5", "-1".
std::string NumberWithBlank(double value);

// Replaces the file with these lines, each ended by CR LF, through a
// temporary file and a rename: a failed write leaves the host's file as it
// was and is a run-time error.
void WriteDropFileLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace lintel
