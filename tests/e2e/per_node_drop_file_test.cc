// One door installation serving two nodes: the host writes each node's drop
// file into the node's own directory and names it with --dropfile. Each call
// reads its own file and writes it back where it lies, leaving the other
// node's file and the door's directory alone.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> Names(const fs::path& directory) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

ino_t Inode(const fs::path& path) {
  struct stat info{};
  stat(path.c_str(), &info);
  return info.st_ino;
}

TEST(PerNodeDropFileE2e, EachNodesFileIsReadAndWrittenBackInItsOwnDirectory) {
  DoorDirectory door;  // reelix.cfg names the door directory's own DOOR.SYS
  const fs::path node1 = door.Beside("node1");
  const fs::path node2 = door.Beside("node2");
  fs::create_directories(node1);
  fs::create_directories(node2);

  // Node 1: a remote call on COM1 (the test's pty), in DOOR.SYS.
  std::vector<std::string> doorSys = CrLfLines(door.Read("DOOR.SYS"));
  doorSys.at(0) = "COM1:";
  doorSys.at(1) = "19200";
  WriteAll(node1 / "door.sys", JoinCrLf(doorSys));
  // Node 2: a local call in DOOR32.SYS, LF lines as a Linux host writes them.
  const std::vector<std::string> door32 = {"0",  "0",  "0", "Demo BBS 1.0", "1", "Sam Sysop",
                                           "Sam", "110", "45", "1",           "2", "kept"};
  std::string door32Text;
  for (const std::string& line : door32) door32Text += line + "\n";
  WriteAll(node2 / "door32.sys", door32Text);

  const Snapshot installation = door.Files();
  const ino_t node1Before = Inode(node1 / "door.sys");

  {
    SCOPED_TRACE("node 1, remote, DOOR.SYS");
    DoorRun run(door, {"reelix.cfg", "--dropfile", (node1 / "door.sys").string()});
    ASSERT_TRUE(run.MeetProbe(true));
    ASSERT_TRUE(run.Await("Enter The Number Of Your Choice? "));
    run.Type("4");
    ASSERT_TRUE(run.Await("Thank you for using Reelix"));
    ASSERT_TRUE(run.ExitsWith(0));
    // Replaced through a rename: a new file in node 1's directory.
    EXPECT_NE(Inode(node1 / "door.sys"), node1Before);
    std::vector<std::string> back = CrLfLines(ReadAll(node1 / "door.sys"));
    ASSERT_EQ(back.size(), 52u);
    EXPECT_TRUE(back[18] == "60" || back[18] == "59") << "minutes left: " << back[18];
    EXPECT_EQ(ReadAll(node2 / "door32.sys"), door32Text);
  }
  const std::string node1After = ReadAll(node1 / "door.sys");

  {
    SCOPED_TRACE("node 2, local, DOOR32.SYS");
    DoorRun run(door, {"--dropfile=" + (node2 / "door32.sys").string(), "reelix.cfg"});
    // No caller's line on a local call: the door waits at the menu until the
    // host ends it as on a lost carrier.
    ASSERT_TRUE(run.AwaitKeyWait());
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.ExitsWith(0));
    EXPECT_EQ(Printable(run.received()), "");
    std::vector<std::string> back = CrLfLines(ReadAll(node2 / "door32.sys"));
    std::vector<std::string> expected = door32;
    ASSERT_EQ(back.size(), expected.size());
    EXPECT_TRUE(back[8] == "45" || back[8] == "44") << "minutes left: " << back[8];
    expected[8] = back[8];
    EXPECT_EQ(back, expected) << "every other line as the host wrote it, CR LF";
    EXPECT_EQ(ReadAll(node1 / "door.sys"), node1After);
  }

  EXPECT_EQ(ChangedFiles(installation, door.Files()), std::set<std::string>{})
      << "the installation's own drop file and files are left alone";
  // No temporary file left beside either drop file.
  EXPECT_EQ(Names(node1), std::set<std::string>{"door.sys"});
  EXPECT_EQ(Names(node2), std::set<std::string>{"door32.sys"});
}

}  // namespace
}  // namespace e2e
