// The listing tool: the tape index VOLUME and one listing per volume written
// from the archives of a tape image, in code page 437.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "examples/tape_image.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class MakeListingsTest : public FakePlatformTest {
 protected:
  int MakeListings() {
    return examples::Run(examples::ExamplePath("make-listings"), {"tapes", "door"}, output);
  }

  std::string output;
};

TEST_F(MakeListingsTest, WritesTheIndexAndAListingPerVolume) {
  fs::create_directories("tapes");
  fs::create_directories("door");
  examples::WriteVolume("tapes", "2",
                        {{"GAME.ZIP", std::string(1234, 'g')},
                         {"caf\xC3\xA9 \xC5\x91\xE4\xB8\xAD.TXT", "1"},  // é in code page 437, ő and 中 not
                         {"a  b", "22"},
                         {"sub/DEEP.TXT", "333"}},
                        /*dotSlash=*/true);
  examples::WriteVolume("tapes", "12", {{"NEWS.TXT", "4444"}}, /*dotSlash=*/false);
  std::ofstream("tapes/notes.txt") << "not a volume";
  ASSERT_EQ(MakeListings(), 0) << output;

  const std::vector<std::string> index = Lines(ReadFile("door/VOLUME"));
  ASSERT_EQ(index.size(), 6u);
  EXPECT_EQ(index[0], "                    {Tape Volume Index{");
  // Volumes in number order; the markup pair takes no column.
  EXPECT_EQ(index[4].substr(0, 38), "     @2@            3          1237   ");
  EXPECT_EQ(index[5].substr(0, 38), "     @12@           1             4   ");

  const std::vector<std::string> two = Lines(ReadFile("door/2"));
  ASSERT_EQ(two.size(), 6u);
  EXPECT_EQ(two[0], "{Volume 2{: 3 files, 1237 bytes");
  // Rows in any order; what follows the size is the member's date and time.
  const std::vector<std::string> rows = {
      "   GAME.ZIP               1234  ",
      "   a  b                      2  ",
      "   caf\x82 o?.TXT               1  ",
  };
  std::vector<std::string> found(two.begin() + 3, two.end());
  for (std::string& row : found) row = row.substr(0, rows[0].size());
  std::sort(found.begin(), found.end());
  std::vector<std::string> expected = rows;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);

  EXPECT_EQ(Lines(ReadFile("door/12"))[0], "{Volume 12{: 1 file, 4 bytes");
  EXPECT_FALSE(fs::exists("door/notes.txt"));
}

}  // namespace
}  // namespace lintel
