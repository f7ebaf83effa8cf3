/*
 * Tests how the run directory is chosen and vetted: RunDirectoryPath picks a path from
 * LINTEL_RUN_DIR or the uid, PrepareRunDirectory makes the directory or accepts one that exists,
 * and CheckRunDirectory judges an existing one. A refusal returns false with its reason in whyNot.
 * Each test works in its own scratch directory.
 */
#include "platform/basics/run_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace lintel {
namespace {

namespace fs = std::filesystem;

class RunDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    // An array, not a pointer to a literal, because mkdtemp writes the name it made over the X's.
    char pattern[] = "/tmp/run-directory-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
  }
  void TearDown() override {
    // TearDown runs even after a failed ASSERT, so the setting cannot reach the next test.
    unsetenv("LINTEL_RUN_DIR");
    fs::remove_all(scratch_);
  }
  std::string At(const std::string& name) const { return (scratch_ / name).string(); }

  fs::path scratch_;
};

TEST_F(RunDirectoryTest, PathIsTheSettingElseTheUsersRunDirectoryElseTmp) {
  setenv("LINTEL_RUN_DIR", "/some/where", 1);
  EXPECT_EQ(RunDirectoryPath(1234), "/some/where");
  unsetenv("LINTEL_RUN_DIR");
  // No /run/user/UID for a uid no one logs in as.
  EXPECT_EQ(RunDirectoryPath(54321), "/tmp/lintel-54321");
  const uid_t own = geteuid();
  const std::string userRun = "/run/user/" + std::to_string(own);
  // The answer depends on the machine, so the test looks for /run/user/UID itself.
  EXPECT_EQ(RunDirectoryPath(own), fs::is_directory(userRun) ? userRun + "/lintel"
                                                             : "/tmp/lintel-" + std::to_string(own));
}

TEST_F(RunDirectoryTest, MadeClosedToOthersAndTakenAgain) {
  const std::string path = At("run");
  std::string whyNot;
  ASSERT_TRUE(PrepareRunDirectory(path, geteuid(), whyNot)) << whyNot;
  struct stat facts {};
  ASSERT_EQ(stat(path.c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0700u);
  // A directory that already exists with the right owner and mode is accepted, so a second start
  // works.
  EXPECT_TRUE(PrepareRunDirectory(path, geteuid(), whyNot)) << whyNot;
}

TEST_F(RunDirectoryTest, RefusesWhatCouldHoldAnotherUsersSocket) {
  fs::create_directory(At("target"));
  // Set outright, as the umask would otherwise shape the mode. With target in order, the link to
  // it is refused only for being a link.
  fs::permissions(At("target"), fs::perms::owner_all);
  fs::create_directory_symlink(At("target"), At("link"));
  fs::create_directory(At("open"));
  fs::permissions(At("open"), fs::perms::all);
  fs::create_directory(At("group"));
  fs::permissions(At("group"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  std::ofstream(At("file")) << "";
  struct Case {
    std::string path;
    uid_t uid;
    const char* why;
  };
  const Case cases[] = {
      {At("link"), geteuid(), "is a symbolic link"},
      {At("open"), geteuid(), "is open to other users (mode 777)"},
      {At("group"), geteuid(), "is open to other users (mode 750)"},
      {At("file"), geteuid(), "is not a directory"},
      {At("target"), geteuid() + 1, "belongs to uid"},
      {"/tmp/" + std::string(100, 'd'), geteuid(), "is too long a path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string whyNot;
    EXPECT_FALSE(PrepareRunDirectory(c.path, c.uid, whyNot));
    EXPECT_NE(whyNot.find(c.why), std::string::npos) << whyNot;
  }
  std::string whyNot;
  // The same directory passes with its true owner, so the row above with uid + 1 failed on the
  // owner alone.
  EXPECT_TRUE(CheckRunDirectory(At("target"), geteuid(), whyNot)) << whyNot;
}

}  // namespace
}  // namespace lintel
