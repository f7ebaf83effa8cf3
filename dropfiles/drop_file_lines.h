// A text drop file's lines by their number, counted from 1 as each format's
// line table counts them. A line is read from the file only when it or a
// later one is first asked for, so the fields fill in line order and a file
// that ends early fails at the line it lacks.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/basics/files.h"

namespace lintel {

class DropFileLines {
 public:
  explicit DropFileLines(TextFileReader& file) : file_(file) {}

  // Line n (from 1), reading up to it; reading past the end of the file is
  // run-time error 62.
  std::string Line(size_t n);
  // Whether the file goes on to line n, having read the lines before it.
  bool Has(size_t n);
  // The lines after the last one read, to the end of the file.
  std::vector<std::string> Rest();

 private:
  TextFileReader& file_;
  std::vector<std::string> read_;
};

// What a writer puts back: lines 1 to count of its table (index 0 unused),
// then after, the lines the host wrote after its format's last.
std::vector<std::string> LinesBack(std::span<const std::string> table, size_t count,
                                   const std::vector<std::string>& after);

}  // namespace lintel
