/*
 * Runs the file routines of platform/basics/files.h on real files: finding names whatever their
 * case, reading lines and records, replacing, appending, and the RunTimeError codes that failures
 * carry. The later tests rest on state kept between calls: a file once read is remembered, and a
 * write to the same name is refused if something else has been put there since.
 * ResetFrameworkState starts the rounds of those tests afresh. The last fixture needs root, as it
 * acts as a second account in forked children.
 */
#include "dropfiles/door_sys.h"
#include "platform/basics/files.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "dropfiles/door_sys_fixture.h"
#include "lifecycle/reset_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/text_helpers.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// Gives the code of the RunTimeError that step throws, or 0 when it throws nothing, so a step that
// wrongly succeeds fails the comparison. Exceptions of other types pass through to gtest.
int16_t ErrorCodeOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunTimeError& error) {
    return error.code;
  }
  return 0;
}

// Takes one level only, without "." and "..". The iterator's order is unspecified, so a set makes
// listings comparable.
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
  // The pairs DATA and data, ReadMe.txt and readme.txt can only exist side by side on a
  // case-sensitive file system. help.inf is 9 characters and a CR LF, the 11 bytes FileLength is
  // later held to.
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
  // Resolving changes the case of components and nothing else: "..", "./" and double slashes stay
  // as written. Of several matches the least in byte order wins, so README.TXT gives ReadMe.txt,
  // since 'M' (0x4D) sorts before 'm', and its 'R' before 'r'.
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
  // The directory part is upper-cased too, so each component from the root down has to be found by
  // ignoring case, not just the file's own name.
  std::string upper = UpperCase(directory + "/sub/inner/door.sys");
  EXPECT_EQ(ResolvePath(upper), directory + "/sub/inner/door.sys");
  TextFileReader reader(upper);
  EXPECT_EQ(reader.NextLine(), "COM1:");
  EXPECT_EQ(ReadFilePrefix("HELP.INF", 4), "help");
  EXPECT_EQ(FileLength("HELP.INF"), 11);
  EXPECT_TRUE(PathExists("HELP.INF"));
  EXPECT_TRUE(PathExists("SUB"));
  EXPECT_FALSE(PathExists("NOTHING.INF"));
  EXPECT_FALSE(PathExists(""));
}

TEST_F(FilesTest, ReadingFailuresCarryTheErrorTableCodes) {
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> operations = {
      {"TextFileReader", [](const std::string& path) { TextFileReader reader(path); }},
      {"ReadFilePrefix", [](const std::string& path) { ReadFilePrefix(path, 12); }},
      {"FileLength", [](const std::string& path) { FileLength(path); }},
      {"ReadRecord", [](const std::string& path) { ReadRecord(path, 4, 1); }},
  };
  // A missing name in a directory that exists is kFileNotFound. A missing directory, or a file
  // used as one, is kPathNotFound. A directory opened as a file is kPathFileAccessError. Each of
  // the four operations must agree on each row.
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
  // A missing name in an existing directory has no row, as the writers differ on it: ReplaceFile
  // and AppendToFile make the file, while WriteRecord reports kFileNotFound.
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
  // /dev/full fails each write with ENOSPC, which gives a full disk without filling one.
  EXPECT_EQ(ErrorCodeOf([] { AppendToFile("/dev/full", "x"); }), kDiskFull);
  EXPECT_EQ(ErrorCodeOf([] { WriteRecord("/dev/full", 1, 1, "x"); }), kDiskFull);
  // "sub" was a target of each writer above; anything a failed write had left inside it would show
  // here.
  EXPECT_EQ(Listing("sub"), std::set<std::string>{"inner"});
}

TEST_F(FilesTest, UnwritableFileIsPermissionDenied) {
  // Root passes over the permission bits, so the chmod calls below would refuse it nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root is never refused";
  chmod("help.inf", 0444);
  EXPECT_EQ(ErrorCodeOf([] { AppendToFile("HELP.INF", "x"); }), kPermissionDenied);
  // Without write permission on the directory no name can be made or renamed in it. The file
  // itself is still 0444, so by now both refuse the write.
  chmod(directory.c_str(), 0555);
  EXPECT_EQ(ErrorCodeOf([] { ReplaceFile("HELP.INF", "x"); }), kPermissionDenied);
  EXPECT_EQ(ReadFile("help.inf"), "help line\r\n");
}

TEST_F(FilesTest, SplitsTextIntoLines) {
  // 65535 bytes put the CR at offset 65535, the last byte of a 64 KiB block, and the LF at 65536,
  // the first of the next. A reader working in such blocks must not give the CR out before it has
  // seen what follows.
  const std::string block(64 * 1024 - 1, 'x');
  struct Case {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;
  };
  // A line end closes a line and does not open another: "\n\r\none\n\n" gives "", "", "one" and
  // "", with no fifth line. The 200000-byte line spans more than three 64 KiB blocks and still
  // comes back whole.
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
    // At the end ReadLine answers false, where NextLine throws.
    EXPECT_FALSE(reader.ReadLine(line));
  }
}

// A line past the bound comes back as its first kMaxTextLineLength bytes;
// the rest of it is skipped, never taken as more lines.
TEST_F(FilesTest, LongLinesAreCutAtTheBound) {
  const size_t bound = kMaxTextLineLength;
  const std::string kept(bound, 'k');
  // A different letter from kept, so that a single byte past the bound would show in the result.
  // At twice the bound it also makes the reader skip more than one further bound's length to reach
  // the line end.
  const std::string rest(2 * bound, 'r');
  struct Case {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;
  };
  // The CR LF after a line of exactly the bound is neither counted nor kept. One byte over, only
  // the 'r' is lost and "next" follows as usual. A long last line without a line end is skipped to
  // the end of the file and adds no empty line.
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
  // All digits, so what is left after the cut at the bound still reads as a number, one far too
  // large.
  const std::string huge(3 * kMaxTextLineLength, '9');
  std::vector<std::string> lines = DoorSysFixture();
  lines[15] = huge;  // times on
  // The file of one huge line yields a single cut line, and the reader runs out when it asks for
  // more. In the second case only the number is at fault, so reading goes on until that line and
  // stops at its conversion.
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
    // ReadDoorSys takes no argument; the path reaches it through callerRecord, so it is set before
    // the call. The upper-case name has to find the lower-case file.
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
  reader.Close();
  // A second Close does nothing, and a closed reader counts as being at its end.
  reader.Close();
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(FilesTest, ReadFilePrefixStopsAtTheEnd) {
  // The count is an upper limit: 100 asked of 11 bytes gives the 11, and an empty file gives an
  // empty string, not an error.
  EXPECT_EQ(ReadFilePrefix("help.inf", 100), "help line\r\n");
  EXPECT_EQ(ReadFilePrefix("readme.txt", 12), "");
}

TEST_F(FilesTest, ReplaceFileKeepsNameAndModeAndLeavesNoTemporary) {
  WriteFile("sub/inner/door.sys", "old\r\n");
  // 0640 is neither the 0600 of a mkstemp file nor the usual 0644 of a new one, so finding it
  // afterwards shows that the mode was carried over.
  chmod("sub/inner/door.sys", 0640);
  ReplaceFile("SUB/INNER/DOOR.SYS", "new\r\n");
  EXPECT_EQ(ReadFile("sub/inner/door.sys"), "new\r\n");
  struct stat st;
  ASSERT_EQ(stat("sub/inner/door.sys", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ReplaceFile("sub/inner/NEW.SYS", "made");
  EXPECT_EQ(ReadFile("sub/inner/NEW.SYS"), "made");
  // A temporary left beside either file would be a third name here.
  EXPECT_EQ(Listing("sub/inner"), (std::set<std::string>{"door.sys", "NEW.SYS"}));
}

// The sysop's link is followed when the file is read (or, never read, when
// it is written), and the file it named then is the one written.
TEST_F(FilesTest, ReplaceFileThroughALinkReplacesTheFileItNames) {
  std::filesystem::create_directories("node1");
  std::filesystem::create_symlink(directory + "/node1/door.sys", directory + "/door.sys");
  for (bool read : {true, false}) {
    SCOPED_TRACE(read ? "read first" : "never read");
    // Without the reset the second round could still know the file from the first, and would not
    // be the "never read" case.
    ResetFrameworkState();
    WriteFile("node1/door.sys", "old\r\n");
    if (read) {
      EXPECT_EQ(TextFileReader("DOOR.SYS").NextLine(), "old");
    }
    ReplaceFile("DOOR.SYS", "new\r\n");
    // The link must survive: what gets replaced is node1/door.sys, not the name of the link.
    EXPECT_TRUE(std::filesystem::is_symlink(directory + "/door.sys"));
    EXPECT_EQ(ReadFile("node1/door.sys"), "new\r\n");
    // ReplaceFile has just put a new file there, and this write must accept it as the door's own.
    // Record 1 of length 3 covers "new" and leaves the CR LF.
    WriteRecord("DOOR.SYS", 3, 1, "NEW");
    EXPECT_EQ(ReadFile("node1/door.sys"), "NEW\r\n");
  }
}

// A file-size limit refuses the write even to root, half-way through.
TEST_F(FilesTest, FailedReplaceLeavesTheOriginalIntact) {
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 8;
  // By default SIGXFSZ ends the process. Ignored, it lets the write past 8 bytes fail with EFBIG,
  // so ReplaceFile sees an ordinary error after part of its 64 bytes.
  sighandler_t savedHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int16_t code = ErrorCodeOf([] { ReplaceFile("SUB/INNER/DOOR.SYS", std::string(64, 'x')); });
  // Both settings hold for the whole process, so they are put back before the checks: gtest's own
  // output, when sent to a file, would meet the same limit.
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
  // The appends went to lintel.err, and no second file was made under the name as given.
  EXPECT_EQ(Listing(".").count("LINTEL.ERR"), 0u);
}

TEST_F(FilesTest, RecordsAreReadAndRewrittenInPlace) {
  // 14 bytes in records of 4: three whole ones and 2 bytes over. Records count from 1, and record
  // n starts at (n - 1) * 4, so record 3 is the CCCC at offset 8.
  WriteFile("users.dat", "AAAABBBBCCCCDD");
  EXPECT_EQ(ReadRecord("USERS.DAT", 4, 3), "CCCC");
  WriteRecord("USERS.DAT", 4, 2, "bbbb");
  WriteRecord("USERS.DAT", 4, 1, "aaaa");
  EXPECT_EQ(ReadFile("users.dat"), "aaaabbbbCCCCDD");
  EXPECT_EQ(ErrorCodeOf([] { ReadRecord("users.dat", 4, 4); }), kInputPastEnd);  // 2 of 4 bytes
  // Record 5 would start at offset 16, beyond the 14 bytes. It ends like the partial record 4,
  // with an error instead of short data.
  EXPECT_EQ(ErrorCodeOf([] { ReadRecord("users.dat", 4, 5); }), kInputPastEnd);
  EXPECT_EQ(ErrorCodeOf([] { ReadRecord("users.dat", 4, 0); }), kIllegalFunctionCall);
  // Five bytes for a record of 4 are refused, not cut.
  EXPECT_EQ(ErrorCodeOf([] { WriteRecord("users.dat", 4, 1, "short"); }), kIllegalFunctionCall);
  // A record file is rewritten, never made.
  EXPECT_EQ(ErrorCodeOf([] { WriteRecord("NEW.DAT", 3, 1, "xyz"); }), kFileNotFound);
  EXPECT_EQ(Listing(".").count("NEW.DAT"), 0u);
}

// Like ErrorCodeOf, but keeps the whole error for tests that also check its subject. Code 0 and an
// empty subject stand for no error.
RunTimeError ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunTimeError& error) {
    return error;
  }
  return RunTimeError{0, 0, ""};
}

// What another account with write access to the directory puts at a name
// after the door has read the file there.
struct Swap {
  const char* name;
  // Puts the swapped-in thing at name, relative to the working directory.
  std::function<void(const std::string& name)> put;
  // The end of the expected error subject, after the file's path and a colon.
  const char* why;
};

const std::vector<Swap>& Swaps() {
  static const std::vector<Swap> swaps = {
      {"a link to the victim",
       [](const std::string& name) {
         // symlink fails on a name that exists, so the link is made beside it and renamed over it,
         // which replaces the file in one step.
         ASSERT_EQ(symlink("victim", (name + ".x").c_str()), 0);
         rename((name + ".x").c_str(), name.c_str());
       },
       "replaced by a link during the call"},
      {"another file",
       [](const std::string& name) {
         std::ofstream(name + ".x") << "planted";
         rename((name + ".x").c_str(), name.c_str());
       },
       "replaced by another file during the call"},
      {"a fifo",
       [](const std::string& name) {
         // mkfifo does not replace a name either, so the file goes first. Opening a fifo for
         // writing alone waits for a reader by default, so a write that did not look first could
         // hang here.
         unlink(name.c_str());
         mkfifo(name.c_str(), 0666);
       },
       "replaced by another file during the call"},
  };
  return swaps;
}

TEST_F(FilesTest, AFileSwappedAfterItWasReadIsNeverWritten) {
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"ReplaceFile", [] { ReplaceFile("DROP.SYS", "new\r\n"); }},
      {"WriteRecord", [] { WriteRecord("DROP.SYS", 4, 1, "new!"); }},
  };
  for (const auto& [writer, write] : writes) {
    for (const Swap& swap : Swaps()) {
      SCOPED_TRACE(std::string(writer) + " over " + swap.name);
      // Each round makes drop.sys anew, so nothing remembered of the last round's file may carry
      // over.
      ResetFrameworkState();
      WriteFile("drop.sys", "read\r\n");
      WriteFile("victim", "the sysop's\n");
      // This read is what makes the file known; the swap has to come between it and the write.
      // Four bytes are enough, the whole file need not be read.
      ReadFilePrefix("DROP.SYS", 4);
      swap.put("drop.sys");
      RunTimeError error = ErrorOf(write);
      EXPECT_EQ(error.code, kPathFileAccessError);
      // The subject names the file as found, absolute and in lower case, though the write asked
      // for DROP.SYS.
      EXPECT_EQ(error.subject, directory + "/drop.sys: " + swap.why);
      EXPECT_EQ(ReadFile("victim"), "the sysop's\n");
      EXPECT_EQ(Listing("."), (std::set<std::string>{"DATA", "data", "drop.sys", "help.inf",
                                                     "ReadMe.txt", "readme.txt", "sub",
                                                     "victim"}))
          << "nor a temporary left";
      // Whatever was swapped in must go before the next round: WriteFile would write through a
      // link into victim, or wait on a fifo.
      unlink("drop.sys");
    }
  }
}

// The node directory itself moved aside and a link to another one put in
// its place: the file read is no longer where the door would write.
TEST_F(FilesTest, AFileWhoseDirectoryWasSwappedIsNeverWritten) {
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"ReplaceFile", [] { ReplaceFile("node/drop.sys", "new\r\n"); }},
      {"WriteRecord", [] { WriteRecord("node/drop.sys", 4, 1, "new!"); }},
  };
  for (const auto& [writer, write] : writes) {
    SCOPED_TRACE(writer);
    ResetFrameworkState();
    std::filesystem::create_directories("node");
    std::filesystem::create_directories("sysop");
    WriteFile("node/drop.sys", "read\r\n");
    WriteFile("sysop/drop.sys", "the sysop's\n");
    // At this point node is still the real directory. After the rename and the link below, the
    // same path leads to sysop/drop.sys, a file that was never read.
    ReadFilePrefix("node/drop.sys", 4);
    std::filesystem::rename("node", "node.old");
    std::filesystem::create_directory_symlink("sysop", "node");
    RunTimeError error = ErrorOf(write);
    EXPECT_EQ(error.code, kPathFileAccessError);
    EXPECT_EQ(error.subject,
              directory + "/node/drop.sys: its directory was replaced during the call");
    EXPECT_EQ(ReadFile("sysop/drop.sys"), "the sysop's\n");
    // The file that was read still exists under its new directory name, and is not written there
    // either.
    EXPECT_EQ(ReadFile("node.old/drop.sys"), "read\r\n");
    // remove takes only the link and leaves sysop alone. All three names must be gone, or the next
    // round could not set up node and rename it again.
    std::filesystem::remove("node");
    std::filesystem::remove_all("node.old");
    std::filesystem::remove_all("sysop");
  }
}

TEST_F(FilesTest, AReplacedFileIsTheOneReadAndCanBeReplacedAgain) {
  WriteFile("drop.sys", "read\r\n");
  // Opening a reader is enough to make the file known; no line has to be read.
  TextFileReader("DROP.SYS").Close();
  ReplaceFile("DROP.SYS", "first\r\n");
  // The first replace put a new file at the name. The second must measure against that one: held
  // to the file first read, it would be refused as a swap.
  ReplaceFile("DROP.SYS", "second\r\n");
  EXPECT_EQ(ReadFile("drop.sys"), "second\r\n");
  // A record rewritten in place stays the file it was.
  WriteRecord("DROP.SYS", 3, 1, "SEC");
  EXPECT_EQ(ReadFile("drop.sys"), "SECond\r\n");
}

// Vanished during the call, a file comes back as closed to others as it
// was when read, whatever the umask.
TEST_F(FilesTest, AFileRemovedAfterItWasReadComesBackWithItsMode) {
  // Readable by the owner alone, by the group as well, or by others as well.
  for (mode_t mode : {0600u, 0640u, 0604u}) {
    SCOPED_TRACE(mode);
    ResetFrameworkState();
    WriteFile("drop.sys", "read\r\n");
    chmod("drop.sys", mode);
    TextFileReader("DROP.SYS").Close();
    unlink("drop.sys");
    // With umask 0 nothing is masked off, so a file made with a general default such as 0666 would
    // show. The mode can only come from what was remembered at the read.
    mode_t saved = umask(0);
    ReplaceFile("DROP.SYS", "new\r\n");
    // The umask belongs to the whole process, so it is put back before the checks.
    umask(saved);
    struct stat st;
    ASSERT_EQ(stat("drop.sys", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(ReadFile("drop.sys"), "new\r\n");
  }
}


// A uid no account of the machine has: another user beside the door's.
uid_t UnusedUid() {
  // Climbs from 40000 to the first uid without an account: with 40000 and 40001 taken, it gives
  // 40002.
  uid_t uid = 40000;
  while (getpwuid(uid) != nullptr) ++uid;
  return uid;
}

// Runs step in a child that has become uid; its exit status, or -1.
int RunAs(uid_t uid, const std::function<int()>& step) {
  pid_t child = fork();
  if (child == 0) {
    // Groups first, then the gid, then the uid: once the uid is given up, the process has no right
    // left to change the others. 99 marks a switch that failed, so step should not return it.
    int status = setgroups(0, nullptr) == 0 && setresgid(uid, uid, uid) == 0 &&
                         setresuid(uid, uid, uid) == 0
                     ? step()
                     : 99;
    // _exit ends the child here, so it neither runs the remaining tests nor flushes output buffers
    // copied from the parent.
    _exit(status);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// log.inf in a door directory that every account can write (not sticky, so
// the kernel's own protection of links does not apply).
class PlantedLinkTest : public FilesTest {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (geteuid() != 0) GTEST_SKIP() << "a second account needs root";
    chmod(directory.c_str(), 0777);
    WriteFile("victim", "the sysop's\n");
  }
  const uid_t other = UnusedUid();
};

TEST_F(PlantedLinkTest, ALinkOfTheDoorsUserOrRootIsFollowed) {
  ASSERT_EQ(symlink("victim", "log.inf"), 0);
  AppendToFile("LOG.INF", "by root\n");
  EXPECT_EQ(ReadFile("victim"), "the sysop's\nby root\n");

  // A door run by another account follows its own link, to its own file.
  WriteFile("own", "");
  // The target must belong to the other account, which could not append to a file of root's.
  ASSERT_EQ(chown("own", other, other), 0);
  // The child makes the link itself, so link, target and process share one uid. Status 2 means the
  // link could not be made.
  int status = RunAs(other, [] {
    if (symlink("own", "own.log") != 0) return 2;
    AppendToFile("OWN.LOG", "by the door's user\n");
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile("own"), "by the door's user\n");
}

TEST_F(PlantedLinkTest, ALinkThatCouldTurnTheAppendIsRefused) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    // The end of the error subject. No read comes first here, and the subject starts with the path
    // as given, "log.inf".
    const char* why;
  };
  const uid_t attacker = other;
  const std::vector<Case> cases = {
      {"another user's link",
       [attacker] { RunAs(attacker, [] { return symlink("victim", "log.inf") == 0 ? 0 : 2; }); },
       "another user's link, not followed"},
      {"root's link to a file with another hard link",
       [] {
         // Gives victim a link count of 2, so root's link alone is not what gets refused.
         ASSERT_EQ(link("victim", "victim.2"), 0);
         ASSERT_EQ(symlink("victim", "log.inf"), 0);
       },
       "its target has another hard link, not followed"},
      {"root's link to a link",
       [] {
         ASSERT_EQ(symlink("victim", "hop"), 0);
         ASSERT_EQ(symlink("hop", "log.inf"), 0);
       },
       "a link to a link, not followed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    // plant returns nothing, so this confirms that the link is really there before the append is
    // tried.
    ASSERT_TRUE(std::filesystem::is_symlink("log.inf"));
    RunTimeError error = ErrorOf([] { AppendToFile("log.inf", "JOHN DOE Restored\r\n"); });
    EXPECT_EQ(error.code, kPermissionDenied);
    EXPECT_EQ(error.subject, "log.inf: " + std::string(c.why));
    EXPECT_EQ(ReadFile("victim"), "the sysop's\n");
    unlink("log.inf");
    // Not each case makes victim.2 or hop, and unlink on a missing name merely fails. A victim.2
    // left over would give the next case a second reason for refusal.
    unlink("victim.2");
    unlink("hop");
  }
}

}  // namespace
}  // namespace lintel
