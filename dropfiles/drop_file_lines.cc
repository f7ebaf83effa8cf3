#include "dropfiles/drop_file_lines.h"

namespace lintel {

std::string DropFileLines::Line(size_t n) {
  while (read_.size() < n) read_.push_back(file_.NextLine());
  return read_[n - 1];
}

bool DropFileLines::Has(size_t n) {
  while (read_.size() + 1 < n) read_.push_back(file_.NextLine());
  return read_.size() >= n || !file_.AtEnd();
}

}  // namespace lintel
