/*
 * Checks the shared score list on a real directory: scores go in through AddTopTenScore and come
 * back both as raw text from ReadFile and as entries from ReadTopTen. The two views are compared
 * because the file must be clean on disk as well as readable. The last test forks writers and a
 * reader over one file, so it also covers the locking between processes. Paths are relative and
 * land in the fixture's directory.
 */
#include "lintel/extras/top_ten.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/basics/files.h"
#include "platform/basics/run_time_error.h"
#include "support/fake_platform.h"
#include "support/score_entry_print.h"

namespace lintel {
namespace {

class TopTenTest : public FakePlatformTest {};

TEST_F(TopTenTest, AMissingFileIsAnEmptyListAndTheFirstScoreMakesIt) {
  EXPECT_TRUE(ReadTopTen("SCORES.TXT").empty());
  // The result is the 1-based place the score took: 120 is first in an empty list, then 300 goes
  // in above it and is first in turn.
  EXPECT_EQ(AddTopTenScore("SCORES.TXT", 120, "Ann"), 1);
  EXPECT_EQ(AddTopTenScore("SCORES.TXT", 300, "Bob"), 1);
  EXPECT_EQ(ReadFile("SCORES.TXT"), "300 Bob\n120 Ann\n");
  EXPECT_TRUE(PathExists("SCORES.TXT.lock"));
  const std::vector<ScoreEntry> expected = {{300, "Bob"}, {120, "Ann"}};
  EXPECT_EQ(ReadTopTen("SCORES.TXT"), expected);
  // Nothing of the temporary files is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename());
  }
  // Directory iteration has no set order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SCORES.TXT", "SCORES.TXT.lock"}));
}

TEST_F(TopTenTest, AGarbledFileIsReadWithoutItsBadLinesAndWrittenBackClean) {
  // Two lines are good apart from a carriage return; an escape sequence, a line with no score and
  // a score with a letter in it must all be dropped.
  WriteFile("scores.txt", "50 Ann\r\n\x1b[2J junk\nnot a line\n70 Bob\n12x Cy\n");
  EXPECT_EQ(AddTopTenScore("scores.txt", 60, "Dee"), 2);
  EXPECT_EQ(ReadFile("scores.txt"), "70 Bob\n60 Dee\n50 Ann\n");
}

TEST_F(TopTenTest, AScoreOutsideAFullListLeavesItAsItWas) {
  for (int i = 1; i <= 10; ++i) AddTopTenScore("s", i * 10, "P" + std::to_string(i));
  const std::string full = ReadFile("s");
  // A tie with the tenth score, 10, does not displace it; 0 means the score was not placed. 11
  // beats it and takes place 10.
  EXPECT_EQ(AddTopTenScore("s", 10, "Tie"), 0);
  EXPECT_EQ(ReadFile("s"), full);
  EXPECT_EQ(AddTopTenScore("s", 11, "In"), 10);
  EXPECT_EQ(ReadTopTen("s").back(), (ScoreEntry{11, "In"}));
}

TEST_F(TopTenTest, TheFileKeepsItsMode) {
  WriteFile("s", "5 Ann\n");
  // A new file under the usual umask would not get 0640, so finding it afterwards shows the mode
  // was carried over.
  ASSERT_EQ(chmod("s", 0640), 0);
  AddTopTenScore("s", 6, "Bob");
  struct stat st;
  ASSERT_EQ(stat("s", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(TopTenTest, FileSystemFailuresAreRunTimeErrors) {
  mkdir("dir", 0755);
  const struct {
    const char* name;
    std::string path;
    int16_t code;
  } cases[] = {
      {"a missing directory", "nowhere/scores", kPathNotFound},
      {"a directory at the list's name", "dir", kPathFileAccessError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      AddTopTenScore(c.path, 1, "Ann");
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code, c.code);
      EXPECT_NE(error.subject.find(c.path), std::string::npos) << error.subject;
    }
  }
}

// Nodes adding at once: every process adds its scores while another reads
// the file over and over; each read must parse whole, and at the end the
// list holds the ten best of all.
TEST_F(TopTenTest, NodesAddingAtOnceNeverTearTheFileOrLoseAScore) {
  constexpr int kNodes = 6;
  constexpr int kScoresEach = 25;
  WriteFile("scores", "");
  // The child ends with _exit so that it never runs on into the rest of the test. Expectations
  // failing in a child would be lost with it, so its only report is the exit status.
  auto runChild = [](const std::function<bool()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
      bool ok = false;
      try {
        ok = body();
      } catch (...) {
      }
      _exit(ok ? 0 : 1);
    }
    return pid;
  };
  std::vector<pid_t> writers;
  for (int node = 0; node < kNodes; ++node) {
    writers.push_back(runChild([node] {
      for (int i = 0; i < kScoresEach; ++i) {
        // Scores are distinct across nodes, from 0 to 5 + 24 * 6 = 149, so no ties blur the final
        // order.
        AddTopTenScore("scores", node + i * kNodes, "Node " + std::to_string(node));
      }
      return true;
    }));
  }
  // The reader stops after one more read once the writers are done.
  pid_t reader = runChild([this] {
    bool torn = false;
    for (bool last = false; !last;) {
      // The marker is looked for before the read, so the last pass reads the file after every
      // writer has ended.
      last = PathExists("writers done");
      std::string text = ReadFile("scores");
      // A half-written line would be dropped or changed by parsing, and the text formatted again
      // would differ.
      torn = torn || FormatScoreList(ParseScoreList(text)) != text;
    }
    return !torn;
  });
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  WriteFile("writers done", "");
  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a read found a torn file";

  std::vector<ScoreEntry> expected;
  constexpr int kAll = kNodes * kScoresEach;
  // Scores 149 down to 140; the remainder gives the node back, as 149 % 6 = 5 is Node 5.
  for (int score = kAll - 1; score >= kAll - 10; --score) {
    expected.push_back({score, "Node " + std::to_string(score % kNodes)});
  }
  EXPECT_EQ(ReadTopTen("scores"), expected);
}

}  // namespace
}  // namespace lintel
