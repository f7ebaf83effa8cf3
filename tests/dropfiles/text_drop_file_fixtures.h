// Small complete drop files of the four text formats, as lists of lines, in
// the form the writers give them back, so a file read and written unchanged
// comes back byte for byte.
#pragma once

#include <string>
#include <vector>

namespace lintel {

using Lines = std::vector<std::string>;

// Each line followed by lineEnd; without finalEnd the last line has none.
inline std::string JoinLines(const Lines& lines, const std::string& lineEnd = "\r\n",
                             bool finalEnd = true) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || finalEnd) text += lineEnd;
  }
  return text;
}

// The lines with line n (from 1) replaced.
inline Lines WithLine(Lines lines, size_t n, const std::string& text) {
  lines.at(n - 1) = text;
  return lines;
}

// The first count lines.
inline Lines FirstLines(const Lines& lines, size_t count) {
  return Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
}

inline const Lines kCallinfoBbs = {
    "JOHN DOE",          "3",         "SPRINGFIELD, IL", "110",        "45",
    "COLOR",             "SECRET",    "27",              "12",         "0",
    "09:05 03/15/94",    "1,2,5",     "3",               "1024",       "250.5",
    "7",                 "217-555-0100", "12/31/91",     "N",          "Z",
    "03-01-94",          "123",       "24",              "X",          "4",
    "19",                "Y",         "REMOTE",          "COM2",       "04/01/60",
    "38400",             "8N1",       "14400/ARQ/V32/MNP", "0",        "3",
    "END"};

inline const Lines kChainTxt = {
    " 5",     "Zaphod",  "John Doe", "JD",    "42",    "M",     "100",     "03/14/94",
    "80",     " 24",     " 50",      " 0",    " 0",    "1",     "1",       " 3599",
    "C:\\BBS\\GFILES\\", "C:\\BBS\\DATA\\",  "0",     "14400", " 2",     "Heart of Gold",
    "Ford Prefect",      " 43200",  " 600",  " 1200", " 7",   " 5000.5", " 31",
    "8N1"};

inline const Lines kDorinfoDef = {
    "HEART OF GOLD", "ZAPHOD", "BEEBLEBROX", "COM1", "2400 BAUD,N,8,1", " 0", "JOHN",
    "DOE", "SPRINGFIELD, IL", "1", " 50", " 45", "-1"};

inline const Lines kSfdoorsDat = {
    "27",    "John Doe", "SECRET", "John", "2400", "2",     "45",    "0",
    "X",     "TRUE",     "50",     "4",    "19",   "60",    "32700", "0",
    "FALSE", "FALSE",    "FALSE",  "0",    "TRUE", "FALSE", "0",     "2",
    "0",     "0",        "0",      "100",  "1200", "5000",  "217-555-0100",
    "SPRINGFIELD, IL"};

}  // namespace lintel
