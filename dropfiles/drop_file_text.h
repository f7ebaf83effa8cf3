// Drop-file text as the writers put it: numbers in plain decimal, the
// shortest form that reads back as the same value, carried numbers that did
// not fit as the host wrote them, and whole files of CR LF lines.
#pragma once

#include <string>
#include <vector>

namespace lintel {

// "5", "-1", "2.5", "100000": no decimal point for whole values, never an
// exponent, since hosts read the digits back.
std::string NumberText(double value);
// A blank before a value that is not negative: " 5", "-1".
std::string NumberWithBlank(double value);

// The same for a carried number read from that line of the drop file: the
// host's text when it did not fit its field.
std::string CarriedNumberText(int line, double value);
std::string CarriedNumberWithBlank(int line, double value);

// Replaces the file with these lines, each ended by CR LF, through a
// temporary file and a rename: a failed write leaves the host's file as it
// was and is a run-time error.
void WriteDropFileLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace lintel
