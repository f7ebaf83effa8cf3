/*
 * Checks which answers give the path of a volume listing and which give an empty path. Blanks
 * around an answer are trimmed, and device names are refused in upper, lower or mixed case.
 */
#include "app/volume_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fake_platform.h"

namespace reelix {
namespace {

TEST(VolumeListingPathTest, OnlyLettersAndDigitsThatNameNoDeviceOpenAFile) {
  struct {
    const char* answer;
    const char* path;
  } cases[] = {{"1", "1"},   {" 12", "12"}, {"7 ", "7"},  {"Q1", "Q1"}, {"abc", "abc"},
               {"../", ""},  {"a.b", ""},   {"/", ""},    {"c:1", ""},  {"1 2", ""},
               {"", ""},     {"   ", ""},   {"CON", ""},  {"nul", ""},  {"Aux", ""}, {"PRN", ""}};
  for (auto c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(VolumeListingPath(c.answer), c.path);
  }
}

class VolumeDirectoryTest : public lintel::FakePlatformTest {};

TEST_F(VolumeDirectoryTest, ASubdirectoryIsNoListing) {
  std::filesystem::create_directory(directory + "/old");
  WriteFile("7", "listing\n");
  // The directory is found although its case differs; a plain name such as Q1 is otherwise
  // returned as it is.
  EXPECT_EQ(VolumeListingPath("OLD"), "");
  EXPECT_EQ(VolumeListingPath("7"), "7");
}

}  // namespace
}  // namespace reelix
