/*
 * Runs the file routines of platform/files.h on real files in the fixture's directory: names are
 * found whatever their case, text is split into lines of bounded length, and files are replaced,
 * appended to or rewritten by record. Failures are RunTimeErrors, which ErrorCodeOf turns into
 * codes that tables can compare. Each test starts from the small tree that the FilesTest
 * constructor makes, and Listing shows whether a write left a stray name behind.
 */
#include "dropfiles/door_sys.h"
#include "platform/files.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "dropfiles/caller_record.h"
#include "dropfiles/door_sys_fixture.h"
#include "lifecycle/reset_state.h"
#include "platform/run_time_error.h"
#include "platform/text_helpers.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// Returns 0 when step throws nothing, so a step that was meant to fail and did not is caught by
// the comparison. Only RunTimeError is turned into a code.
int16_t ErrorCodeOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunTimeError& error) {
    return error.code;
  }
  return 0;
}

// Names without their directory, one level deep. The set takes away the iterator's unspecified
// order.
std::set<std::string> Listing(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A door directory as a sysop leaves it: lower-case names, a few collisions.
class FilesTest : public FakePlatformTest {
 protected:
  // Needs a case-sensitive file system: elsewhere DATA and data, or ReadMe.txt and readme.txt,
  // would be one entry. Tests rely on help.inf being 11 bytes, 9 characters and a CR LF.
  FilesTest() {
    std::filesystem::create_directories("sub/inner");
    std::filesystem::create_directories("DATA");
    std::filesystem::create_directories("data");
    WriteFile("help.inf", "help line\r\n");
    WriteFile("sub/inner/door.sys", "COM1:\r\n");
    WriteFile("ReadMe.txt", "");
    WriteFile("readme.txt", "");
  }
};

TEST_F(FilesTest, ResolvesEachComponentIgnoringCase) {
  struct Case {
    std::string given;
    std::string resolved;
  };
  // Only letter case is ever changed: dots, ".." and doubled slashes come back as given.
  // HELP.INF/X shows a file matched like any component, with the rest kept, since nothing can lie
  // below it. For Data/x both directories match, and DATA wins because 'D' sorts before 'd'.
  const std::vector<Case> cases = {
      {"help.inf", "help.inf"},
      {"HELP.INF", "help.inf"},
      {"SUB/INNER/DOOR.SYS", "sub/inner/door.sys"},
      {"./Sub/../HELP.INF", "./sub/../help.inf"},
      {"sub//INNER/", "sub//inner/"},
      {"SUB/NEW.TXT", "sub/NEW.TXT"},            // a new name is kept as given
      {"MISSING/HELP.INF", "MISSING/HELP.INF"},  // nothing below a miss is matched
      {"HELP.INF/X", "help.inf/X"},
      {"README.TXT", "ReadMe.txt"},  // several matches: the least in byte order
      {"Data/x", "DATA/x"},
      {"data/x", "data/x"},  // an exact component wins over the least
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(ResolvePath(c.given), c.resolved);
  }
}

TEST_F(FilesTest, OpensUpperCasedAbsolutePaths) {
  // Puts the whole path in upper case, so the directories above the test's own must be matched as
  // well.
  std::string upper = UpperCase(directory + "/sub/inner/door.sys");
  EXPECT_EQ(ResolvePath(upper), directory + "/sub/inner/door.sys");
  TextFileReader reader(upper);
  EXPECT_EQ(reader.NextLine(), "COM1:");
  EXPECT_EQ(ReadFilePrefix("HELP.INF", 4), "help");
  EXPECT_EQ(FileLength("HELP.INF"), 11);
  EXPECT_TRUE(PathExists("HELP.INF"));
  EXPECT_TRUE(PathExists("SUB"));
  EXPECT_FALSE(PathExists("NOTHING.INF"));
  // An empty path does not stand for the current directory.
  EXPECT_FALSE(PathExists(""));
}

TEST_F(FilesTest, ReadingFailuresCarryTheErrorTableCodes) {
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> operations = {
      {"TextFileReader", [](const std::string& path) { TextFileReader reader(path); }},
      {"ReadFilePrefix", [](const std::string& path) { ReadFilePrefix(path, 12); }},
      {"FileLength", [](const std::string& path) { FileLength(path); }},
      {"ReadRecord", [](const std::string& path) { ReadRecord(path, 4, 1); }},
  };
  // The rows tell apart a missing file, a missing directory, a file standing where a directory
  // should be, and a directory opened as a file. The middle two share kPathNotFound.
  const std::vector<std::pair<std::string, int16_t>> cases = {
      {"nothing.txt", kFileNotFound},
      {"nowhere/x.txt", kPathNotFound},
      {"help.inf/x.txt", kPathNotFound},
      {"sub", kPathFileAccessError},
  };
  for (const auto& [name, operation] : operations) {
    for (const auto& [path, code] : cases) {
      SCOPED_TRACE(std::string(name) + " " + path);
      EXPECT_EQ(ErrorCodeOf([&] { operation(path); }), code);
    }
  }
}

TEST_F(FilesTest, WritingFailuresCarryTheErrorTableCodes) {
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> operations = {
      {"ReplaceFile", [](const std::string& path) { ReplaceFile(path, "x"); }},
      {"WriteRecord", [](const std::string& path) { WriteRecord(path, 1, 1, "x"); }},
      {"AppendToFile", [](const std::string& path) { AppendToFile(path, "x"); }},
  };
  // A new name in an existing directory is not among the failures, as each of the three writers
  // makes the file.
  const std::vector<std::pair<std::string, int16_t>> cases = {
      {"nowhere/x.txt", kPathNotFound},
      {"help.inf/x.txt", kPathNotFound},
      {"sub", kPathFileAccessError},
  };
  for (const auto& [name, operation] : operations) {
    for (const auto& [path, code] : cases) {
      SCOPED_TRACE(std::string(name) + " " + path);
      EXPECT_EQ(ErrorCodeOf([&] { operation(path); }), code);
    }
  }
  // Writes to /dev/full fail with ENOSPC, so a full disk can be had at will.
  EXPECT_EQ(ErrorCodeOf([] { AppendToFile("/dev/full", "x"); }), kDiskFull);
  EXPECT_EQ(ErrorCodeOf([] { WriteRecord("/dev/full", 1, 1, "x"); }), kDiskFull);
  // No failed write to "sub" may leave a file inside it.
  EXPECT_EQ(Listing("sub"), std::set<std::string>{"inner"});
}

TEST_F(FilesTest, UnwritableFileIsPermissionDenied) {
  // Permission bits do not hold root back, so the refusals below would not come.
  if (geteuid() == 0) GTEST_SKIP() << "root is never refused";
  chmod("help.inf", 0444);
  EXPECT_EQ(ErrorCodeOf([] { AppendToFile("HELP.INF", "x"); }), kPermissionDenied);
  // Takes away the right to make or rename entries, which a replacement through a temporary needs.
  // Reading help.inf still works, as read and search stay allowed.
  chmod(directory.c_str(), 0555);
  EXPECT_EQ(ErrorCodeOf([] { ReplaceFile("HELP.INF", "x"); }), kPermissionDenied);
  EXPECT_EQ(ReadFile("help.inf"), "help line\r\n");
}

TEST_F(FilesTest, SplitsTextIntoLines) {
  // One byte short of 64 KiB, so the CR is the last byte of the first block and the LF the first
  // of the second. Read block by block, the pair must still count as one line end.
  const std::string block(64 * 1024 - 1, 'x');
  struct Case {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;
  };
  // A last line without a line end still counts, and a final line end adds no empty line after it.
  // A CR is dropped only right before an LF, so "a\rb" stays whole.
  const std::vector<Case> cases = {
      {"LF", "one\ntwo\n", {"one", "two"}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"no final line end", "one\r\ntwo", {"one", "two"}},
      {"empty file", "", {}},
      {"blank lines", "\n\r\none\n\n", {"", "", "one", ""}},
      {"CR not before LF", "a\rb\n", {"a\rb"}},
      {"CR LF across a block boundary", block + "\r\nlast", {block, "last"}},
      {"line longer than a block", std::string(200000, 'y') + "\nz", {std::string(200000, 'y'), "z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("lines.txt", c.contents);
    TextFileReader reader("LINES.TXT");
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.push_back(reader.NextLine());
    EXPECT_EQ(lines, c.lines);
    std::string line;
    // ReadLine reports the end by returning false and does not throw as NextLine does.
    EXPECT_FALSE(reader.ReadLine(line));
  }
}

// A line past the bound comes back as its first kMaxTextLineLength bytes;
// the rest of it is skipped, never taken as more lines.
TEST_F(FilesTest, LongLinesAreCutAtTheBound) {
  const size_t bound = kMaxTextLineLength;
  const std::string kept(bound, 'k');
  // Together with kept this makes a line of three times the bound. The other letter would betray
  // any byte that got past the cut.
  const std::string rest(2 * bound, 'r');
  struct Case {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;
  };
  // After a cut the next line must start behind the line end, not at the first byte dropped: "one
  // byte over" gives "next", never "r". When the file ends inside a long line, the cut part is the
  // last line.
  const std::vector<Case> cases = {
      {"exactly the bound, CR LF", kept + "\r\nnext\n", {kept, "next"}},
      {"one byte over", kept + "r\nnext", {kept, "next"}},
      {"three times the bound", kept + rest + "\r\nnext\r\n", {kept, "next"}},
      {"two long lines", kept + rest + "\n" + kept + rest + "\nz", {kept, kept, "z"}},
      {"long last line without a line end", "first\n" + kept + rest, {"first", kept}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("lines.txt", c.contents);
    TextFileReader reader("lines.txt");
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.push_back(reader.NextLine());
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(ErrorCodeOf([&] { reader.NextLine(); }), kInputPastEnd);
  }
}

// The bound keeps a drop file's reader in bounded memory and on the path
// a short faulty file takes: past the end, or a number that does not fit.
TEST_F(FilesTest, DropFileWithAHugeLineEndsThroughItsUsualError) {
  // Digits only, so the part kept after the cut is still a number, too large for its field.
  const std::string huge(3 * kMaxTextLineLength, '9');
  std::vector<std::string> lines = DoorSysFixture();
  lines[15] = huge;  // times on
  struct {
    const char* fault;
    std::string text;
    int16_t code;
  } cases[] = {
      {"one huge line", huge, kInputPastEnd},
      {"a huge number", DoorSysText(lines), kOverflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ResetFrameworkState();
    WriteFile("door.sys", c.text);
    // ReadDoorSys finds its file through this field, so it is set before the call.
    callerRecord.dropFilePath = "DOOR.SYS";
    EXPECT_EQ(ErrorCodeOf([] { ReadDoorSys(); }), c.code);
  }
}

TEST_F(FilesTest, ReadingPastTheLastLineIsInputPastEnd) {
  TextFileReader reader("help.inf");
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.NextLine(), "help line");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(ErrorCodeOf([&] { reader.NextLine(); }), kInputPastEnd);
  // Closing twice is allowed, and AtEnd still answers, with true, after it.
  reader.Close();
  reader.Close();
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(FilesTest, ReadFilePrefixStopsAtTheEnd) {
  // Asking for more than the file holds is no error; the result is simply shorter, down to empty.
  EXPECT_EQ(ReadFilePrefix("help.inf", 100), "help line\r\n");
  EXPECT_EQ(ReadFilePrefix("readme.txt", 12), "");
}

TEST_F(FilesTest, ReplaceFileKeepsNameAndModeAndLeavesNoTemporary) {
  WriteFile("sub/inner/door.sys", "old\r\n");
  // A mode that a new file would not usually get, so the check below shows it was taken from the
  // old file.
  chmod("sub/inner/door.sys", 0640);
  ReplaceFile("SUB/INNER/DOOR.SYS", "new\r\n");
  EXPECT_EQ(ReadFile("sub/inner/door.sys"), "new\r\n");
  struct stat st;
  ASSERT_EQ(stat("sub/inner/door.sys", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ReplaceFile("sub/inner/NEW.SYS", "made");
  EXPECT_EQ(ReadFile("sub/inner/NEW.SYS"), "made");
  // Only the two real names may remain; a leftover temporary would be a third.
  EXPECT_EQ(Listing("sub/inner"), (std::set<std::string>{"door.sys", "NEW.SYS"}));
}

TEST_F(FilesTest, ReplaceFileThroughALinkReplacesTheFileItNames) {
  std::filesystem::create_directories("node1");
  WriteFile("node1/door.sys", "old\r\n");
  std::filesystem::create_symlink(directory + "/node1/door.sys", directory + "/door.sys");
  ReplaceFile("DOOR.SYS", "new\r\n");
  // The replacement lands on the file the link names. Had the new file been put at the link's own
  // name, door.sys would no longer be a link and node1 would keep the old text.
  EXPECT_TRUE(std::filesystem::is_symlink(directory + "/door.sys"));
  EXPECT_EQ(ReadFile("node1/door.sys"), "new\r\n");
}

// A file-size limit refuses the write even to root, half-way through.
TEST_F(FilesTest, FailedReplaceLeavesTheOriginalIntact) {
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 8;
  // SIGXFSZ would end the test process at the limit. Ignored, it leaves the write to fail with
  // EFBIG, which comes out as kDeviceIoError and not as kDiskFull.
  sighandler_t savedHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int16_t code = ErrorCodeOf([] { ReplaceFile("SUB/INNER/DOOR.SYS", std::string(64, 'x')); });
  // Restored before any check, since the limit also binds gtest's output when that goes to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, savedHandler);
  EXPECT_EQ(code, kDeviceIoError);
  EXPECT_EQ(ReadFile("sub/inner/door.sys"), "COM1:\r\n");
  EXPECT_EQ(Listing("sub/inner"), std::set<std::string>{"door.sys"});
}

TEST_F(FilesTest, AppendToFileAddsToTheFileFoundIgnoringCase) {
  WriteFile("lintel.err", "zero\r\n");
  AppendToFile("LINTEL.ERR", "one\r\n");
  AppendToFile("LINTEL.ERR", "two\r\n");
  EXPECT_EQ(ReadFile("lintel.err"), "zero\r\none\r\ntwo\r\n");
  AppendToFile("sub/NEW.LOG", "first\r\n");
  AppendToFile("sub/NEW.LOG", "second\r\n");
  EXPECT_EQ(ReadFile("sub/NEW.LOG"), "first\r\nsecond\r\n");
  // The upper-case name found lintel.err, so no file of that spelling was made.
  EXPECT_EQ(Listing(".").count("LINTEL.ERR"), 0u);
}

TEST_F(FilesTest, RecordsAreReadAndRewrittenInPlace) {
  // Three records of 4 bytes and 2 bytes over. Numbers start at 1: record 2 covers bytes 4 to 7,
  // record 3 bytes 8 to 11, and record 4 would need 12 to 15 but has only "DD".
  WriteFile("users.dat", "AAAABBBBCCCCDD");
  EXPECT_EQ(ReadRecord("USERS.DAT", 4, 3), "CCCC");
  WriteRecord("USERS.DAT", 4, 2, "bbbb");
  // Written after record 2, to show that the order is free and a write leaves its neighbours as
  // they are.
  WriteRecord("USERS.DAT", 4, 1, "aaaa");
  EXPECT_EQ(ReadFile("users.dat"), "aaaabbbbCCCCDD");
  EXPECT_EQ(ErrorCodeOf([] { ReadRecord("users.dat", 4, 4); }), kInputPastEnd);  // 2 of 4 bytes
  EXPECT_EQ(ErrorCodeOf([] { ReadRecord("users.dat", 4, 5); }), kInputPastEnd);
  // Record 0 does not exist. It is refused as a wrong argument, not as a read past the end.
  EXPECT_EQ(ErrorCodeOf([] { ReadRecord("users.dat", 4, 0); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorCodeOf([] { WriteRecord("users.dat", 4, 1, "short"); }), kIllegalFunctionCall);
  // A missing file is made by the write, under the name as given.
  WriteRecord("NEW.DAT", 3, 1, "xyz");
  EXPECT_EQ(ReadFile("NEW.DAT"), "xyz");
}

}  // namespace
}  // namespace lintel
