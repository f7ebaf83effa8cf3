#include "dropfiles/drop_file_lines.h"

#include <gtest/gtest.h>

#include "platform/basics/files.h"
#include "platform/basics/run_time_error.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class DropFileLinesTest : public FakePlatformTest {
 protected:
  DropFileLinesTest() { WriteFile("DROP.TXT", "one\r\ntwo\r\nthree\r\n"); }
};

// A reader asks for the lines it takes, skipping those it does not use, and
// may ask again for one it has already taken.
TEST_F(DropFileLinesTest, LinesComeByNumberWhateverWasSkipped) {
  TextFileReader file("DROP.TXT");
  DropFileLines lines(file);
  EXPECT_EQ(lines.Line(2), "two");
  EXPECT_EQ(lines.Line(1), "one");
  EXPECT_EQ(lines.Line(3), "three");
  EXPECT_EQ(lines.Line(2), "two");
}

// The file is read only as far as asked, so a short file fails at the first
// line it lacks, after the lines before it were handed out.
TEST_F(DropFileLinesTest, AShortFileFailsOnlyAtTheLineItLacks) {
  TextFileReader file("DROP.TXT");
  DropFileLines lines(file);
  EXPECT_EQ(lines.Line(3), "three");
  try {
    lines.Line(5);
    FAIL() << "line 5 of a 3-line file was read";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code, kInputPastEnd);
  }
}

TEST_F(DropFileLinesTest, HasTellsWhetherTheFileGoesOnToALine) {
  struct Case {
    size_t line;
    bool has;
  };
  const Case cases[] = {{1, true}, {3, true}, {4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TextFileReader file("DROP.TXT");
    DropFileLines lines(file);
    EXPECT_EQ(lines.Has(c.line), c.has);
  }
  TextFileReader file("DROP.TXT");
  DropFileLines lines(file);
  lines.Line(3);
  EXPECT_TRUE(lines.Has(2));
  EXPECT_FALSE(lines.Has(4));
}

}  // namespace
}  // namespace lintel
