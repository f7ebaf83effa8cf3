/*
 * Checks how the console of 25 rows and 80 columns is fitted to terminals of other sizes, and what
 * the notice says when part of it is cut.
 */
#include "platform/screen/console_fit.h"

#include <gtest/gtest.h>

namespace lintel {
namespace {

TEST(ConsoleFitTest, ATerminalTooSmallSaysWhatItCutsInPlaceOfIt) {
  struct Case {
    int rows, columns;
    int shownRows, shownColumns, noticeRow;
    const char* notice;  // before the padding
  };
  // Rows count from 0 in noticeRow. At 24 x 80 the notice takes the last row, so 23 rows are shown
  // and two are lost, not one; at 30 rows it sits below the console and costs none.
  const Case cases[] = {
      {25, 80, 25, 80, -1, ""},
      {50, 132, 25, 80, -1, ""},
      {24, 80, 23, 80, 23, "This terminal is 80 x 24, the console 80 x 25: rows 24-25 not shown"},
      {25, 80 + 1, 25, 80, -1, ""},
      {30, 70, 25, 70, 25, "This terminal is 70 x 30, the console 80 x 25: columns 71-80 not shown"},
      {26, 79, 25, 79, 25, "This terminal is 79 x 26, the console 80 x 25: column 80 not shown"},
      {25, 79, 24, 79, 24, "This terminal is 79 x 25, the console 80 x 25: row 25, column 80 not shown"},
      {1, 80, 0, 80, 0, "This terminal is 80 x 1, the console 80 x 25: rows 1-25 not shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    const ConsoleFit fit = FitConsole(c.rows, c.columns);
    EXPECT_EQ(fit.shownRows, c.shownRows);
    EXPECT_EQ(fit.shownColumns, c.shownColumns);
    EXPECT_EQ(fit.noticeRow, c.noticeRow);
    if (c.noticeRow < 0) {
      EXPECT_EQ(fit.notice, "");
    } else {
      EXPECT_EQ(fit.notice.size(), static_cast<size_t>(c.columns)) << "across the terminal";
      // Searching backwards from position 0 matches only at the start, leaving the padding out of
      // the comparison.
      EXPECT_EQ(fit.notice.rfind(c.notice, 0), 0u) << fit.notice;
    }
  }
}

}  // namespace
}  // namespace lintel
