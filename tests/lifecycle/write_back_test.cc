/*
 * Checks how the door hands the drop file back to the host, for PCBOARD.SYS, USERS.SYS and
 * DOOR.SYS. Most tests read a file through ReadAtStartUp, change callerRecord as a call would, run
 * WriteBackDropFile and compare whole files, so that a byte changed by mistake shows up. A reader
 * must have run first, otherwise the write-back only reports an error. USERS.SYS is written
 * together with the PCBOARD.SYS beside it, PCBOARD.SYS first, and several failure tests depend on
 * that order.
 */
#include "dropfiles/door_sys.h"
#include "dropfiles/pcboard_sys.h"
#include "lifecycle/write_back.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "dropfiles/door_sys_fixture.h"
#include "dropfiles/drop_file_readers.h"
#include "dropfiles/pcboard_fixtures.h"
#include "lifecycle/reset_state.h"
#include "lifecycle/run_guard.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_shutdown.h"
#include "lintel/lifecycle/error_trap.h"
#include "platform/basics/run_time_error.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// Bytes past record 1: a record rewrite must not truncate them away.
const std::string kAfterRecord = "\x1a\x1a";

// Pairs a reader with the path it is given. The paths are in upper case while the files on disk
// are in lower case, so each use also exercises the case-insensitive search.
struct Format {
  const char* dropFilePath;
  DropFileReader reader;
};
const Format kPcboardSys{"PCB/PCBOARD.SYS", ReadPcboardSys};
const Format kUsersSys{"PCB/USERS.SYS", ReadUsersSys};
const Format kDoorSys{"DOOR.SYS", ReadDoorSys};

// While it lives, no file may grow past `bytes`: a write beyond fails with
// EFBIG, for root too, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Going past the limit raises SIGXFSZ, which ends the process by default. It is ignored before
    // the limit drops so that the write returns an error instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; keeping the hard one lets the destructor raise it again
    // without privileges.
    rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler, so the low limit is never in force with the
    // default action.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_;
  void (*previousHandler_)(int);
};

class WriteBackTest : public FakePlatformTest {
 protected:
  WriteBackTest() {
    WritePcboardNode(directory);
    // Written after the node's files, so that the version with the trailing bytes is the one that
    // stays.
    WriteFile("pcb/pcboard.sys", PcboardSysFixture().bytes + kAfterRecord);
    WriteFile("door.sys", DoorSysText(DoorSysFixture()));
    clock.Set(10, 20);  // the PCBoard caller logged on at 10:00
  }

  // As the start-up reads the drop file, with the time accounting run at
  // once: nothing is used in the door yet.
  void ReadAtStartUp(const Format& format) {
    // The reset must come before the path and start minute are set, since it would clear both.
    ResetFrameworkState();
    callerRecord.dropFilePath = format.dropFilePath;
    callerRecord.doorStartMinute = static_cast<int16_t>(MinuteOfDay());
    format.reader();
    // Works out the minutes left from the start minute and what the reader found, so it has to run
    // last.
    UpdateTimeLeft();
  }

  // Every file under the working directory with its bytes.
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
      // Directories are skipped. A link to a regular file counts as one and is listed under its
      // own name with its target's bytes, and a leftover temporary file would appear as an extra
      // entry.
      if (!entry.is_regular_file()) continue;
      std::string name = std::filesystem::relative(entry.path(), directory).string();
      files[name] = ReadFile(name);
    }
    return files;
  }

  // The code of the run-time error the write-back raises, 0 when none.
  static int WriteBackErrorCode() {
    // Only run-time errors become codes; another kind of exception passes through and fails the
    // test.
    try {
      WriteBackDropFile();
    } catch (const RunTimeError& error) {
      return error.code;
    }
    return 0;
  }
};

TEST_F(WriteBackTest, UnchangedCallsComeBackByteForByte) {
  // Taken once for all three formats, so none of them may alter its own file or a neighbour's.
  std::map<std::string, std::string> before = Files();
  for (const Format& format : {kPcboardSys, kUsersSys, kDoorSys}) {
    SCOPED_TRACE(format.dropFilePath);
    ReadAtStartUp(format);
    WriteBackDropFile();
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(WriteBackTest, PcboardSysGetsWhatTheCallChanged) {
  // Starts with the flag set, so that clearing it below is a visible change.
  WriteFile("pcb/pcboard.sys", PcboardSysFixture().Text(8, "N").bytes + kAfterRecord);
  ReadAtStartUp(kPcboardSys);
  CallerRecord& r = callerRecord;
  r.statusLineOn = false;  // F9
  r.callerAlarmOn = true;  // F7
  r.sysopNextFlag = "";    // Alt-N
  r.graphicsText = "";
  r.nodeChatStatus = "BUSY";
  r.minutesOn = 33;
  r.timeLeftMinutes = 7;
  r.byteLimitDaily = 100 * 1024;
  WriteBackDropFile();
  // Switches go back as " 0" or "-1", an empty text as a blank, and BUSY as its first letter. The
  // byte limit is stored in units of 1024, so 100 * 1024 becomes 100.
  EXPECT_EQ(ReadFile("pcb/pcboard.sys"), PcboardSysFixture()
                                             .Text(0, " 0")
                                             .Text(6, "-1")
                                             .Text(8, " ")
                                             .Text(11, " ")
                                             .Text(12, "B")
                                             .Int16(54, 33)
                                             .Int16(63, 100)
                                             .Int16(109, 7)
                                             .bytes +
                                         kAfterRecord);
}

// An empty field read as NULs must not be rewritten as blanks when the call left it alone. Once a
// field does change, only its own bytes differ, here the single byte at offset 8.
TEST_F(WriteBackTest, AZeroFilledPcboardSysKeepsItsNulsWhereTheCallChangedNothing) {
  const std::string zeroFilled = ZeroFilledPcboardSysFixture().bytes;
  for (const Format& format : {kPcboardSys, kUsersSys}) {
    SCOPED_TRACE(format.dropFilePath);
    WriteFile("pcb/pcboard.sys", zeroFilled + kAfterRecord);
    ReadAtStartUp(format);
    WriteBackDropFile();
    EXPECT_EQ(ReadFile("pcb/pcboard.sys"), zeroFilled + kAfterRecord);
  }
  ReadAtStartUp(kPcboardSys);
  callerRecord.sysopNextFlag = "N";  // Alt-N
  WriteBackDropFile();
  std::string expected = zeroFilled;
  expected[8] = 'N';
  EXPECT_EQ(ReadFile("pcb/pcboard.sys"), expected + kAfterRecord);
}

TEST_F(WriteBackTest, UsersSysGetsWhatTheCallChangedAndItsPcboardSysToo) {
  WriteFile("pcb/users.sys", UsersSysFixture().Byte(39, 0).bytes);
  ReadAtStartUp(kUsersSys);
  CallerRecord& r = callerRecord;
  r.minutesInDoor = 12;
  r.timeAdjustMinutes = -5;  // a sysop bonus of 5 minutes
  r.timeLeftMinutes = 38;
  r.securityLevel = 70000;  // past 16 bits: its low 16 bits go back
  r.defaultProtocol = "";
  r.uploads = 6;
  r.totalBytesUploaded = 2600000;
  WriteBackDropFile();
  EXPECT_EQ(ReadFile("pcb/users.sys"), UsersSysFixture()
                                           .Byte(39, 1)
                                           .Text(141, " ")
                                           .Int16(145, 70000 - 65536)
                                           .Int16(150, 6)
                                           .Int16(220, 37)  // 30 + 12 - 5
                                           .Int32(232, 2600000)
                                           .bytes);
  // The same write-back also puts the minutes left, 38, into PCBOARD.SYS at offset 109 and leaves
  // the rest of it alone.
  EXPECT_EQ(ReadFile("pcb/pcboard.sys"), PcboardSysFixture().Int16(109, 38).bytes + kAfterRecord);
}

// The sum of used, in-door and adjusted minutes wraps instead of raising an error: 32767 + 1 gives
// -32768, and -32768 - 1 gives 32767. A plain negative sum such as 0 + 0 - 5 is stored as it is.
TEST_F(WriteBackTest, MinutesUsedTodayWrapInSixteenBits) {
  struct {
    int16_t usedToday, inDoor, adjust;
    int expected;
  } cases[] = {{30, 12, -5, 37}, {32767, 1, 0, -32768}, {-32768, 0, -1, 32767}, {0, 0, -5, -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    ReadAtStartUp(kUsersSys);
    // Set after the read, which would otherwise overwrite it with the value from the file.
    callerRecord.minutesUsedToday = c.usedToday;
    callerRecord.minutesInDoor = c.inDoor;
    callerRecord.timeAdjustMinutes = c.adjust;
    WriteBackDropFile();
    EXPECT_EQ(ReadFile("pcb/users.sys").substr(220, 2), RecordBuilder(2).Int16(0, c.expected).bytes);
  }
}

TEST_F(WriteBackTest, AByteCodeOutOfRangeIsAnErrorAndWritesNeitherFile) {
  std::map<std::string, std::string> before = Files();
  struct {
    // A pointer to member lets each row choose the field that gets the bad value.
    int16_t CallerRecord::*field;
    int16_t value;
  } cases[] = {{&CallerRecord::pageLength, 256},
               {&CallerRecord::pageLength, -1},
               {&CallerRecord::deleteFlag, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ReadAtStartUp(kUsersSys);
    callerRecord.timeLeftMinutes = 1;  // would change PCBOARD.SYS
    callerRecord.*c.field = c.value;
    EXPECT_EQ(WriteBackErrorCode(), 5);
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(WriteBackTest, DoorSysGetsWhatTheCallChanged) {
  // The vector counts from 0, so index 8 is the ninth line of the file.
  std::vector<std::string> lines = DoorSysFixture();
  lines[2] = "8N1";
  lines[23] = "5";
  WriteFile("door.sys", DoorSysText(lines));
  ReadAtStartUp(kDoorSys);
  callerRecord.callerAlarmOn = true;  // F7
  callerRecord.securityLevel = 111;
  callerRecord.timeLeftMinutes = 12;
  WriteBackDropFile();
  std::vector<std::string> expected = DoorSysFixture();
  expected[2] = "8N1";  // as the host wrote it
  expected[8] = "Y";    // caller alarm
  expected[14] = "111";
  expected[18] = "12";  // minutes left
  expected[23] = "0";   // whatever the host wrote
  EXPECT_EQ(ReadFile("door.sys"), DoorSysText(expected));
}

// The configuration's spelling is opened first; the upper-cased path only
// chooses the format and names the file in messages.
TEST_F(WriteBackTest, TheDropFileIsTheOneSpelledAsConfigured) {
  // Two files whose names differ only in case sit side by side, and the user name tells which of
  // them was read.
  std::vector<std::string> other = DoorSysFixture();
  other[9] = "SOMEONE ELSE";
  WriteFile("DOOR.SYS", DoorSysText(other));
  ResetFrameworkState();
  callerRecord.dropFilePath = "DOOR.SYS";
  callerRecord.dropFileGivenPath = "door.sys";
  ReadDoorSys();
  EXPECT_EQ(callerRecord.userName, "JOHN DOE");
  callerRecord.timeLeftMinutes = 12;
  WriteBackDropFile();
  std::vector<std::string> expected = DoorSysFixture();
  expected[18] = "12";
  EXPECT_EQ(ReadFile("door.sys"), DoorSysText(expected));
  EXPECT_EQ(ReadFile("DOOR.SYS"), DoorSysText(other));

  // A spelling that names no file is still found case-insensitively.
  ResetFrameworkState();
  // With the upper-case file gone, door.sys is the only match left for "Door.Sys".
  std::filesystem::remove(directory + "/DOOR.SYS");
  callerRecord.dropFilePath = "DOOR.SYS";
  callerRecord.dropFileGivenPath = "Door.Sys";
  ReadDoorSys();
  EXPECT_EQ(callerRecord.userName, "JOHN DOE");
}

TEST_F(WriteBackTest, PcboardFilesBesideALowerCaseDropFileAreSpelledLikeIt) {
  ResetFrameworkState();
  callerRecord.dropFilePath = "PCB/USERS.SYS";
  callerRecord.dropFileGivenPath = "pcb/users.sys";
  callerRecord.doorStartMinute = static_cast<int16_t>(MinuteOfDay());
  ReadUsersSys();
  // The neighbouring path is built from the given spelling, not from the upper-cased one.
  EXPECT_EQ(callerRecord.pcboardDatPath, "pcb/pcboard.dat");
  UpdateTimeLeft();
  callerRecord.timeLeftMinutes = 7;
  WriteBackDropFile();
  EXPECT_EQ(ReadFile("pcb/pcboard.sys"), PcboardSysFixture().Int16(109, 7).bytes + kAfterRecord);
}

TEST_F(WriteBackTest, AFailedDoorSysWriteLeavesTheHostsFileAsItWas) {
  ReadAtStartUp(kDoorSys);
  callerRecord.timeLeftMinutes = 12;
  std::map<std::string, std::string> before = Files();
  int code;
  {
    // The limit covers the write-back alone and is lifted at the closing brace, before the files
    // are compared.
    FileSizeLimit limit(100);
    code = WriteBackErrorCode();
  }
  // The exact code is left open; what matters is that an error is raised and the old file
  // survives.
  EXPECT_NE(code, 0);
  EXPECT_EQ(Files(), before) << "nor any temporary file left beside it";
}

TEST_F(WriteBackTest, AFailedRecordWriteIsARunTimeError) {
  ReadAtStartUp(kUsersSys);
  std::filesystem::remove(directory + "/pcb/pcboard.sys");
  // A directory under the file's name makes opening it for writing fail, even for root.
  std::filesystem::create_directory(directory + "/pcb/pcboard.sys");
  std::string usersSys = ReadFile("pcb/users.sys");
  EXPECT_EQ(WriteBackErrorCode(), 75);
  EXPECT_EQ(ReadFile("pcb/users.sys"), usersSys) << "PCBOARD.SYS goes first";
}

TEST_F(WriteBackTest, AFailedWriteBackAtTheDoorsEndIsLoggedInTheErrorLog) {
  ReadAtStartUp(kUsersSys);
  std::filesystem::remove(directory + "/pcb/pcboard.sys");
  std::filesystem::create_directory(directory + "/pcb/pcboard.sys");
  std::string usersSys = ReadFile("pcb/users.sys");
  ArmRunTimeErrorHandler();
  // The same failure as in the test before, reached through the door's normal end. The armed
  // handler turns it into a log entry and status 1 in place of the usual 0.
  EXPECT_EQ(RunProgram([] { ExitDoor("N"); }), 1);  // the error trap's status
  EXPECT_EQ(ReadFile("pcb/users.sys"), usersSys);
  // The first 28 characters stop just before the location and date, which are not checked.
  EXPECT_EQ(ReadFile("LINTEL.ERR").substr(0, 28), "Lintel: ERROR #  75  in Line");
}

// Another account that can write the node directory swaps the drop file's
// name for a link to a file of the sysop's, or for a file of its own, while
// the call runs: the door's end writes nothing and ends through the error
// trap, saying why in the system log.
TEST_F(WriteBackTest, ADropFileSwappedDuringTheCallIsNotWrittenBack) {
  struct Case {
    Format format;
    const char* swapped;  // the file whose name is swapped
  };
  const Case cases[] = {
      {kDoorSys, "door.sys"},
      {kPcboardSys, "pcb/pcboard.sys"},
      {kUsersSys, "pcb/users.sys"},
      {kUsersSys, "pcb/pcboard.sys"},
  };
  const std::pair<const char*, bool> swaps[] = {{"for a link", true}, {"for another file", false}};
  for (const Case& c : cases) {
    for (const auto& [how, toLink] : swaps) {
      SCOPED_TRACE(std::string(c.format.dropFilePath) + ": " + c.swapped + " swapped " + how);
      WriteFile("victim", "ssh-ed25519 AAAA sysop\n");
      ReadAtStartUp(c.format);
      // Without a change to write, untouched files would prove nothing.
      callerRecord.timeLeftMinutes = 7;  // every file would change
      std::string name = directory + "/" + c.swapped;
      std::string planted = name + ".x";
      if (toLink) {
        std::filesystem::create_symlink(directory + "/victim", planted);
      } else {
        WriteFile(std::string(c.swapped) + ".x", "planted");
      }
      // Renaming replaces the name in one step, and for a link it moves the link itself, not its
      // target.
      std::filesystem::rename(planted, name);
      // Taken after the swap, since the swapped state is what must be left as it is.
      std::map<std::string, std::string> before = Files();
      log.lines.clear();
      std::filesystem::remove(directory + "/LINTEL.ERR");

      ArmRunTimeErrorHandler();
      EXPECT_EQ(RunProgram([] { ExitDoor("N"); }), 1);
      EXPECT_EQ(ReadFile("LINTEL.ERR").substr(0, 28), "Lintel: ERROR #  75  in Line");
      // The trap has just created this log, so it is removed before the comparison or it would
      // count as a new file.
      std::filesystem::remove(directory + "/LINTEL.ERR");
      EXPECT_EQ(Files(), before) << "the victim, the other files and the planted one untouched";
      std::string why = name + (toLink ? ": replaced by a link during the call"
                                       : ": replaced by another file during the call");
      bool logged = false;
      for (const FakeSystemLog::Line& line : log.lines) {
        // A result of 0 means that the line begins with the full path and reason; text further on
        // is allowed.
        logged = logged || line.text.find(why + ": Path/File access error (error 75)") == 0;
      }
      EXPECT_TRUE(logged) << why;

      std::filesystem::remove(name);  // the planted one, before the host's files go back
      WritePcboardNode(directory);
      WriteFile("pcb/pcboard.sys", PcboardSysFixture().bytes + kAfterRecord);
      WriteFile("door.sys", DoorSysText(DoorSysFixture()));
    }
  }
}

// A drop file the host keeps from other accounts, removed during the call,
// comes back as closed as it was: it holds the caller's password.
TEST_F(WriteBackTest, ARemovedDropFileComesBackWithItsMode) {
  // Set before the read, because by the time of the write-back the file is gone and its mode can
  // no longer be looked up.
  chmod("door.sys", 0600);
  ReadAtStartUp(kDoorSys);
  callerRecord.timeLeftMinutes = 12;
  std::filesystem::remove(directory + "/door.sys");
  WriteBackDropFile();
  struct stat st;
  // A fatal check, as st holds nothing usable when the call fails.
  ASSERT_EQ(stat("door.sys", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  std::vector<std::string> expected = DoorSysFixture();
  expected[18] = "12";
  EXPECT_EQ(ReadFile("door.sys"), DoorSysText(expected));
}

// A drop file path alone is not enough, even when that file exists: without a reader there is no
// record to write. An empty path gives the same message with nothing after it.
TEST_F(WriteBackTest, WithNoReaderRunItSaysSoAndWritesNothing) {
  std::map<std::string, std::string> before = Files();
  for (const char* path : {"DOOR.SYS", "NEW.SYS", ""}) {
    SCOPED_TRACE(path);
    // Also clears the screen, so each message starts on row 1.
    ResetFrameworkState();
    callerRecord.dropFilePath = path;
    WriteBackDropFile();
    std::string message = std::string("Error writing ") + path;
    EXPECT_EQ(LocalScreen().RowText(1).substr(0, message.size()), message);
    EXPECT_EQ(LocalScreen().TakeBells(), 1);
    EXPECT_EQ(Files(), before);
  }
}

}  // namespace
}  // namespace lintel
