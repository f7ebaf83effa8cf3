// The sample restore batch: a caller's request restored from a tape image or
// a drive (mt faked on PATH), the name matched as listed or but for case,
// hostile names and volumes refused before they reach tar, a busy or empty
// drive queueing the request as data that a later run restores, and a
// missing mt or device failing with a line that names it.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "examples/tape_image.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

namespace fs = std::filesystem;

class RestoreBatchTest : public FakePlatformTest {
 protected:
  RestoreBatchTest() : path_(getenv("PATH")) {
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

  ~RestoreBatchTest() override {
    setenv("PATH", path_.c_str(), 1);
    unsetenv("REELIX_TAPE");
  }

  // The door's call: file name, configured argument (the directory), volume.
  int Request(const std::string& name, const std::string& volume) {
    return examples::Run("REELIX_4.BAT", {name, "ARCHIVE", volume}, output);
  }

  // A drive whose tape holds volume 1 where it stands (the fake mt moves
  // nothing), and an mt on PATH that logs its operations to mt.log and fails
  // the one named (exit 2, as mt does).
  void UseDrive(const std::string& failingOperation) {
    fs::copy_file("tapes/1", "drive");
    setenv("REELIX_TAPE", "drive", 1);
    fs::create_directory("bin");
    std::ofstream("bin/mt") << "#!/bin/sh\n"
                               "echo \"$3 ${4:-}\" >>mt.log\n"
                               "[ \"$3\" != \""
                            << failingOperation
                            << "\" ] || { echo \"mt: $2: cannot $3\"; exit 2; }\n";
    fs::permissions("bin/mt", fs::perms::owner_all);
    setenv("PATH", (fs::absolute("bin").string() + ":" + path_).c_str(), 1);
  }

  // PATH as it was, less every program named mt: a directory of links to the rest.
  void RemoveMtFromPath() {
    fs::create_directory("no-mt");
    std::istringstream directories(path_);
    for (std::string directory; std::getline(directories, directory, ':');) {
      std::error_code error;
      for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        const fs::path link = fs::path("no-mt") / entry.path().filename();
        if (entry.path().filename() != "mt" && !fs::exists(fs::symlink_status(link))) {
          fs::create_symlink(entry.path(), link);
        }
      }
    }
    setenv("PATH", fs::absolute("no-mt").c_str(), 1);
  }

  std::string output;

 private:
  const std::string path_;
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
      {"A.TXT", "", "no volume was given"},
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

TEST_F(RestoreBatchTest, TakesTheListedNameElseTheOneThatDiffersInCaseAlone) {
  examples::WriteVolume("tapes", "2",
                        {{"CHESS.ZIP", "chess"},
                         {"Maze.Zip", "maze"},
                         {"DUP.TXT", "upper"},
                         {"dup.txt", "lower"}},
                        /*dotSlash=*/true);
  struct Case {
    const char* asked;
    int status;
    const char* restored;  // the file in ARCHIVE afterwards, or nullptr
    const char* contents;
    const char* says;
  };
  const Case cases[] = {
      {"CHESS.ZIP", 0, "CHESS.ZIP", "chess", "Restored CHESS.ZIP"},
      {"chess.zip", 0, "CHESS.ZIP", "chess", "Restored CHESS.ZIP"},
      {"MAZE.ZIP", 0, "Maze.Zip", "maze", "Restored Maze.Zip"},
      {"dup.txt", 0, "dup.txt", "lower", "Restored dup.txt"},
      {"DUP.TXT", 0, "DUP.TXT", "upper", "Restored DUP.TXT"},
      {"Dup.Txt", 1, nullptr, nullptr, "several names"},
      {"CHESS.ZI", 1, nullptr, nullptr, "not on volume 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    fs::remove_all("ARCHIVE");
    EXPECT_EQ(Request(c.asked, "2"), c.status) << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
    const auto files = std::distance(fs::directory_iterator("ARCHIVE"), fs::directory_iterator());
    EXPECT_EQ(files, c.restored ? 1 : 0);
    if (c.restored) {
      EXPECT_EQ(ReadFile(std::string("ARCHIVE/") + c.restored), c.contents);
    }
  }

  // The file is there under its listed name: asked for in other case, it is not restored again.
  std::ofstream("ARCHIVE/CHESS.ZIP") << "kept";
  EXPECT_EQ(Request("Chess.zip", "2"), 0) << output;
  EXPECT_NE(output.find("CHESS.ZIP is already in ARCHIVE"), std::string::npos) << output;
  EXPECT_EQ(ReadFile("ARCHIVE/CHESS.ZIP"), "kept");
}

TEST_F(RestoreBatchTest, RestoresFromTheDriveAtTheVolumesFileNumber) {
  UseDrive("none");
  EXPECT_EQ(Request("a.txt", "03"), 0) << output;
  EXPECT_NE(output.find("Restored A.TXT from volume 3"), std::string::npos) << output;
  EXPECT_EQ(ReadFile("ARCHIVE/A.TXT"), "volume one");
  // Positioned once to list the volume and once to restore from it.
  EXPECT_EQ(ReadFile("mt.log"), "rewind \nfsf 3\nrewind \nfsf 3\n");
}

TEST_F(RestoreBatchTest, ADriveThatCannotRewindQueuesAndOneLackingTheVolumeOrMtFails) {
  struct Case {
    const char* label;
    const char* failingOperation;  // of the fake mt; nullptr: no mt on PATH
    const char* device;
    int status;
    const char* says;
    bool queued;
  };
  const Case cases[] = {
      {"no such volume", "fsf", "drive", 1, "Volume 3 is not on the tape in drive", false},
      {"no mt", nullptr, "drive", 1, "mt is not installed", false},
      {"no device", "none", "nst9", 1, "there is no tape device nst9", false},
      {"busy or no tape", "rewind", "drive", 0, "busy or holds no tape", true},  // stays queued
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all("bin");
    fs::remove_all("no-mt");
    fs::remove("drive");
    fs::remove("restore.queue");
    fs::remove("mt.log");
    UseDrive(c.failingOperation ? c.failingOperation : "none");
    if (!c.failingOperation) RemoveMtFromPath();
    setenv("REELIX_TAPE", c.device, 1);
    EXPECT_EQ(Request("A.TXT", "3"), c.status) << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
    EXPECT_EQ(fs::exists("restore.queue"), c.queued);
    EXPECT_FALSE(fs::exists("ARCHIVE/A.TXT"));
  }

  // Once the drive works, the queued request is restored.
  EXPECT_EQ(ReadFile("restore.queue"), "3\tA.TXT\tARCHIVE\n");
  fs::remove_all("bin");
  fs::remove("drive");
  UseDrive("none");
  EXPECT_EQ(examples::Run("REELIX_4.BAT", {}, output), 0) << output;
  EXPECT_EQ(ReadFile("ARCHIVE/A.TXT"), "volume one");
  EXPECT_FALSE(fs::exists("restore.queue"));
}

}  // namespace
}  // namespace lintel
