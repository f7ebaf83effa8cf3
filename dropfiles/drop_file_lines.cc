/*
 * Lines pulled from the file are kept in read_, so an earlier one can be asked for again, while
 * Rest takes only those not yet pulled.
 */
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

std::vector<std::string> DropFileLines::Rest() {
  std::vector<std::string> rest;
  for (std::string line; file_.ReadLine(line);) rest.push_back(line);
  return rest;
}

std::vector<std::string> LinesBack(std::span<const std::string> table, size_t count,
                                   const std::vector<std::string>& after) {
  std::vector<std::string> lines(table.begin() + 1, table.begin() + 1 + static_cast<std::ptrdiff_t>(count));
  lines.insert(lines.end(), after.begin(), after.end());
  return lines;
}

}  // namespace lintel
