// The listing tool: the tape index VOLUME and one listing per volume written
// from the archives of a tape image, in code page 437; a hand-written index
// kept, names that will not show as they stand warned about, entries that are
// no volume and archives that cannot be read reported.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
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
  MakeListingsTest() {
    fs::create_directories("tapes");
    fs::create_directories("door");
  }

  int MakeListings(const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"tapes", "door"});
    return examples::Run(examples::ExamplePath("make-listings"), arguments, output);
  }

  bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }

  std::string output;
};

TEST_F(MakeListingsTest, WritesTheIndexAndAListingPerVolume) {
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

TEST_F(MakeListingsTest, KeepsAHandWrittenIndexAndAddsLinesForNewVolumes) {
  examples::WriteVolume("tapes", "2", {{"GAME.ZIP", "g"}}, /*dotSlash=*/false);
  examples::WriteVolume("tapes", "3", {{"NEWS.TXT", "nn"}, {"FAQ.TXT", "f"}}, /*dotSlash=*/false);
  // Written by hand, in its own columns, without a last line end.
  const std::string handWritten =
      "   {Our Tapes{\n\n   Volume   Contents\n     @2@      Games, shareware   08-1993";
  WriteFile("door/VOLUME", handWritten);

  ASSERT_EQ(MakeListings(), 0) << output;
  std::vector<std::string> index = Lines(ReadFile("door/VOLUME"));
  ASSERT_EQ(index.size(), 5u);
  EXPECT_EQ(ReadFile("door/VOLUME").substr(0, handWritten.size() + 1), handWritten + "\n");
  EXPECT_EQ(index[4].substr(0, 38), "     @3@            2             3   ");
  EXPECT_EQ(Lines(ReadFile("door/3"))[0], "{Volume 3{: 2 files, 3 bytes");

  // Run again: every volume has its line, so the index stays as it is.
  const std::string kept = ReadFile("door/VOLUME");
  ASSERT_EQ(MakeListings(), 0) << output;
  EXPECT_EQ(ReadFile("door/VOLUME"), kept);

  ASSERT_EQ(MakeListings({"--force"}), 0) << output;
  index = Lines(ReadFile("door/VOLUME"));
  ASSERT_EQ(index.size(), 6u);
  EXPECT_EQ(index[0], "                    {Tape Volume Index{");
  EXPECT_EQ(index[4].substr(0, 38), "     @2@            1             1   ");
  EXPECT_EQ(index[5].substr(0, 38), "     @3@            2             3   ");
}

TEST_F(MakeListingsTest, WarnsAboutNamesThatCannotShowOrBeTypedAsTheyStand) {
  struct Case {
    const char* name;
    const char* warning;  // nullptr: none
  };
  const Case cases[] = {
      {"@HOT@.ZIP", "@HOT@.ZIP holds markup characters"},
      {"A^B.TXT", "A^B.TXT holds markup characters"},
      {"A|B.TXT", "A|B.TXT holds markup characters"},
      {"A~B.TXT", "A~B.TXT holds markup characters"},
      {"A`B.TXT", "A`B.TXT holds markup characters"},
      {"A{B.TXT", "A{B.TXT holds markup characters"},
      {"A}B.TXT", "A}B.TXT holds markup characters"},
      {"LONGNAME1.TXT", "LONGNAME1.TXT is longer than the 12 characters"},
      {"TWELVE_CHARS", nullptr},
      {"R\xC3\x89SUM\xC3\x89S.TXT", nullptr},  // 12 characters in code page 437, 14 bytes of UTF-8
      {"A#B$C%D.TXT", nullptr},
  };
  std::map<std::string, std::string> files;
  for (const Case& c : cases) files[c.name] = "x";
  examples::WriteVolume("tapes", "2", files, /*dotSlash=*/true);

  ASSERT_EQ(MakeListings(), 0) << output;
  const std::string listing = ReadFile("door/2");
  EXPECT_EQ(Lines(listing)[0], "{Volume 2{: 11 files, 11 bytes");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.warning) {
      EXPECT_TRUE(Says(std::string("make-listings: volume 2: ") + c.warning)) << output;
    } else {
      EXPECT_FALSE(Says(std::string("volume 2: ") + c.name)) << output;
    }
  }
  // Listed all the same: the sysop decides.
  EXPECT_NE(listing.find("   @HOT@.ZIP "), std::string::npos);
  EXPECT_NE(listing.find("   LONGNAME1.TXT "), std::string::npos);
}

TEST_F(MakeListingsTest, SaysWhatItSkippedAndFailsOnAnArchiveItCannotRead) {
  examples::WriteVolume("tapes", "2", {{"GAME.ZIP", "g"}}, /*dotSlash=*/false);
  examples::WriteVolume("tapes", "012", {{"OLD.ZIP", "o"}}, /*dotSlash=*/false);
  WriteFile("tapes/3", "plain text, no tar archive\n");
  WriteFile("tapes/notes.txt", "the sysop's notes");
  fs::create_directory("tapes/4");
  WriteFile("door/3", "the listing of volume 3 as it was");

  EXPECT_EQ(MakeListings(), 1) << output;
  EXPECT_TRUE(Says("make-listings: volume 3: tapes/3 cannot be read as a tar archive")) << output;
  EXPECT_TRUE(Says("make-listings: skipped notes.txt: not named by a volume number")) << output;
  EXPECT_TRUE(Says("make-listings: skipped 012: a volume number has no leading zero")) << output;
  EXPECT_TRUE(Says("make-listings: skipped 4: not a file")) << output;

  // The volumes that could be read are written; the broken one's listing is left alone.
  EXPECT_EQ(Lines(ReadFile("door/2"))[0], "{Volume 2{: 1 file, 1 bytes");
  EXPECT_EQ(ReadFile("door/3"), "the listing of volume 3 as it was");
  const std::vector<std::string> index = Lines(ReadFile("door/VOLUME"));
  ASSERT_EQ(index.size(), 5u);
  EXPECT_EQ(index[4].substr(0, 9), "     @2@ ");
  EXPECT_FALSE(fs::exists("door/012"));
  EXPECT_FALSE(fs::exists("door/4"));
}

}  // namespace
}  // namespace lintel
