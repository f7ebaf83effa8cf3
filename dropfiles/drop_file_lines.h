// A text drop file's lines by their number, counted from 1 as each format's
// line table counts them. A line is read from the file only when it or a
// later one is first asked for, so the fields fill in line order and a file
// that ends early fails at the line it lacks.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace lintel {

class DropFileLines {
 public:
  explicit DropFileLines(TextFileReader& file) : file_(file) {}

  // Line n (from 1), reading up to it; reading past the end of the file is
  // run-time error 62.
  std::string Line(size_t n);
  // Whether the file goes on to line n, having read the lines before it.
  bool Has(size_t n);

 private:
  TextFileReader& file_;
  std::vector<std::string> read_;
};

}  // namespace lintel
