#include "platform/screen/console_fit.h"

#include <algorithm>

#include "platform/terminal/screen_model.h"

namespace lintel {
namespace {

// "row 25" or "rows 24-25".
std::string Span(const char* singular, const char* plural, int first, int last) {
  if (first == last) return std::string(singular) + " " + std::to_string(first);
  return std::string(plural) + " " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

ConsoleFit FitConsole(int terminalRows, int terminalColumns) {
  constexpr int kRows = ScreenModel::kRows;
  constexpr int kColumns = ScreenModel::kColumns;
  ConsoleFit fit;
  fit.shownColumns = std::clamp(terminalColumns, 0, kColumns);
  if (terminalRows >= kRows && terminalColumns >= kColumns) {
    fit.shownRows = kRows;
    return fit;
  }
  // Below the model when the terminal has a row to spare, else on its last row.
  fit.noticeRow = std::clamp(terminalRows - 1, 0, kRows);
  fit.shownRows = std::min(fit.noticeRow, kRows);
  std::string cut;
  if (fit.shownRows < kRows) cut = Span("row", "rows", fit.shownRows + 1, kRows);
  if (fit.shownColumns < kColumns) {
    if (!cut.empty()) cut += ", ";
    cut += Span("column", "columns", fit.shownColumns + 1, kColumns);
  }
  fit.notice = "This terminal is " + std::to_string(terminalColumns) + " x " +
               std::to_string(terminalRows) + ", the console " + std::to_string(kColumns) +
               " x " + std::to_string(kRows) + ": " + cut + " not shown";
  fit.notice.resize(static_cast<size_t>(std::max(terminalColumns, 0)), ' ');
  return fit;
}

}  // namespace lintel
