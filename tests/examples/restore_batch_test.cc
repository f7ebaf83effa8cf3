// The sample restore batch: a caller's request restored from a tape image,
// hostile names and volumes refused before they reach tar, and a busy drive
// queueing the request as data that a later run restores.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "examples/tape_image.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

namespace fs = std::filesystem;

class RestoreBatchTest : public FakePlatformTest {
 protected:
  RestoreBatchTest() {
    unsetenv("REELIX_TAPE");
    unsetenv("REELIX_TAPE_IMAGE");
    fs::copy_file(examples::ExamplePath("door/REELIX_4.BAT"), "REELIX_4.BAT");
    fs::create_directory("tapes");
    examples::WriteVolume("tapes", "1",
                          {{"A.TXT", "volume one"},
                           {"a;b|c>$(x) d", "shell characters"},
                           {"$(touch P)", "a command substitution"},
                           {"sub/B.TXT", "in a subdirectory"}},
                          /*dotSlash=*/true);
    examples::WriteVolume("tapes", "12", {{"A.TXT", "volume twelve"}}, /*dotSlash=*/false);
  }

  // The door's call: file name, configured argument (the directory), volume.
  int Request(const std::string& name, const std::string& volume) {
    return examples::Run("REELIX_4.BAT", {name, "ARCHIVE", volume}, output);
  }

  std::string output;
};

TEST_F(RestoreBatchTest, RestoresTheNamedFileFromTheNamedVolume) {
  struct Case {
    const char* name;
    const char* volume;
    const char* contents;
  };
  const Case cases[] = {
      {"A.TXT", "12", "volume twelve"},  // stored without ./
      {"A.TXT", "1", "volume one"},      // stored as ./A.TXT
      {"A.TXT", "012", "volume twelve"},
      {"a;b|c>$(x) d", "1", "shell characters"},
      {"$(touch P)", "1", "a command substitution"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from " + c.volume);
    fs::remove_all("ARCHIVE");
    EXPECT_EQ(Request(c.name, c.volume), 0) << output;
    EXPECT_EQ(ReadFile(std::string("ARCHIVE/") + c.name), c.contents);
    EXPECT_EQ(std::distance(fs::directory_iterator("ARCHIVE"), fs::directory_iterator()), 1);
    EXPECT_NE(output.find("Restored"), std::string::npos) << output;
  }
  EXPECT_FALSE(fs::exists("P"));
  EXPECT_FALSE(fs::exists("ARCHIVE/P"));
  EXPECT_FALSE(fs::exists("restore.queue"));
}

TEST_F(RestoreBatchTest, RefusesWhatIsNoPlainNameOrVolumeNumber) {
  struct Case {
    const char* name;
    const char* volume;
    const char* says = "Refused";
  };
  const Case cases[] = {
      {"-x", "1"},
      {"--to-command=sh", "1"},
      {"--", "1"},
      {"sub/B.TXT", "1"},
      {"/etc/passwd", "1"},
      {"..", "1"},
      {"../A.TXT", "1"},
      {"A..TXT", "1"},
      {"", "1"},
      {"A\tTXT", "1"},
      {"A.TXT\n1\tB", "1"},
      {"A.TXT", ""},
      {"A.TXT", "-1"},
      {"A.TXT", "+1"},
      {"A.TXT", "1;id"},
      {"A.TXT", "1 2"},
      {"A.TXT", "0x1"},
      {"A.TXT", "../1"},
      {"A.TXT", "1\n"},
      {"sub", "1", "not on volume 1"},  // a directory of the archive, not a file
      {"B.TXT", "1", "not on volume 1"},
      {"A.TXT", "7", "Volume 7 is not in the tape image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Visible(std::string("[") + c.name + "] from [" + c.volume + "]"));
    EXPECT_EQ(Request(c.name, c.volume), 1) << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
    EXPECT_TRUE(!fs::exists("ARCHIVE") || fs::is_empty("ARCHIVE"));
    EXPECT_FALSE(fs::exists("A.TXT"));
    EXPECT_FALSE(fs::exists("restore.queue"));
  }
}

TEST_F(RestoreBatchTest, ABusyDriveQueuesTheRequestAsDataForALaterRun) {
  {
    // Another restore holds the drive.
    const int lock = open("restore.lock", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    EXPECT_EQ(Request("$(touch P)", "1"), 0) << output;
    EXPECT_NE(output.find("queued"), std::string::npos) << output;
    EXPECT_EQ(Request("A.TXT", "12"), 0) << output;
    close(lock);
  }
  EXPECT_FALSE(fs::exists("ARCHIVE"));
  EXPECT_EQ(ReadFile("restore.queue"), "1\t$(touch P)\tARCHIVE\n12\tA.TXT\tARCHIVE\n");

  // A line edited by hand is checked like a caller's request.
  std::ofstream("restore.queue", std::ios::app) << "1\t../A.TXT\tARCHIVE\n";
  EXPECT_EQ(examples::Run("REELIX_4.BAT", {}, output), 1) << output;
  EXPECT_EQ(ReadFile("ARCHIVE/$(touch P)"), "a command substitution");
  EXPECT_EQ(ReadFile("ARCHIVE/A.TXT"), "volume twelve");
  EXPECT_FALSE(fs::exists("A.TXT"));
  EXPECT_FALSE(fs::exists("P"));
  EXPECT_FALSE(fs::exists("restore.queue"));
}

}  // namespace
}  // namespace lintel
