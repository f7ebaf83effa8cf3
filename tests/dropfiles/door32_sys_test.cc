// DOOR32.SYS read into the caller record and written back: the fields of each
// line, the comm types and emulations, short and overflowing files, and the
// write-back that changes lines 8 and 9 only.
#include "dropfiles/door32_sys.h"

#include <gtest/gtest.h>

#include "dropfiles/door_sys.h"
#include "dropfiles/drop_file_readers.h"
#include "dropfiles/text_drop_file_fixtures.h"
#include "lifecycle/write_back.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/run_time_error.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// A telnet call on descriptor 5, as a socket-era host writes it.
const Lines kDoor32Sys = {"2",        "5",      "38400", "Mystic BBS 1.12 A47", "27", "John Doe",
                          "Zaphod",   "50",     "45",    "1",                   "3"};

class Door32SysTest : public FakePlatformTest {
 protected:
  // Replaces the whole record first, so a field the reader fails to set shows its default and not
  // the previous case's value. The path has to be set after that, or the reset would wipe it.
  void Read(const std::string& contents, const std::string& name = "DOOR32.SYS") {
    callerRecord = CallerRecord{};
    callerRecord.dropFilePath = name;
    WriteFile(name, contents);
    ReadDoor32Sys();
  }
  void Read(const Lines& lines) { Read(JoinLines(lines)); }
  // The run-time error code reading these lines raises; 0 for none.
  int16_t ReadError(const std::string& contents) {
    // Catches RunTimeError alone, so an exception of another type still fails the test.
    try {
      Read(contents);
    } catch (const RunTimeError& error) {
      return error.code;
    }
    return 0;
  }
};

TEST_F(Door32SysTest, FieldsWhateverTheLineEnds) {
  // The file has no logon time, so it is taken from the clock: 09:41 is minute 9 * 60 + 41 = 581.
  clock.Set(9, 41, 12);
  struct {
    const char* name;
    const char* end;
    bool finalEnd;
  } ends[] = {{"CR LF", "\r\n", true}, {"LF", "\n", true}, {"LF, no final end", "\n", false}};
  for (auto e : ends) {
    SCOPED_TRACE(e.name);
    Read(JoinLines(kDoor32Sys, e.end, e.finalEnd));
    const CallerRecord& r = callerRecord;
    EXPECT_EQ(r.dropFileKind, DropFileKind::Door32Sys);
    EXPECT_EQ(r.commType, 2);
    EXPECT_EQ(r.lineHandle, 5);
    EXPECT_EQ(r.connectRate, "38400");
    // A comm type other than 0 counts as port 1, and the descriptor is kept apart in lineHandle.
    EXPECT_EQ(r.comPort, 1);
    EXPECT_EQ(r.userRecordNumber, 27);
    EXPECT_EQ(r.callerIsSysop, 0);
    EXPECT_EQ(r.userName, "John Doe");
    EXPECT_EQ(r.aliasName, "Zaphod");
    EXPECT_EQ(r.securityLevel, 50);
    EXPECT_EQ(r.timeLeftAtEntry, 45);
    EXPECT_TRUE(r.ansiGraphics);
    EXPECT_EQ(r.nodeNumber, 3);
    // What the file does not carry, as for DORINFOx.DEF.
    EXPECT_TRUE(r.statusLineOn);
    // The file has a single rate, which serves as both the connect and the locked rate.
    EXPECT_EQ(r.lockedRate, "38400");
    EXPECT_EQ(r.logonTimeText, "09:41");
    EXPECT_EQ(r.logonMinute, 581);
    EXPECT_EQ(r.timesOn, 1);
    EXPECT_EQ(r.lastCallDate, "01-01-80");
    // The lines are kept without their ends, so all three forms of the file give the same list.
    EXPECT_EQ(r.door32Lines, kDoor32Sys);
  }
}

// Comm type 0 makes the call local whatever rate the file gives, with port 0. For the other types
// the rate is kept as text without its outer blanks, so "0" and an empty line are accepted as they
// are.
TEST_F(Door32SysTest, CommTypeZeroIsLocalOthersRemoteOnPortOne) {
  struct {
    const char* commType;
    const char* handle;
    const char* rate;
    const char* connectRate;
    int16_t comPort;
    int32_t lineHandle;
  } cases[] = {
      {"0", "0", "0", "LOCAL", 0, 0},        {"0", "0", "38400", "LOCAL", 0, 0},
      {"1", "4", "115200", "115200", 1, 4},  {"2", "7", "0", "0", 1, 7},
      {"2", "0", " 38400 ", "38400", 1, 0},  {" 2", "12", "", "", 1, 12},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::string(c.commType) + " / " + c.handle + " / '" + c.rate + "'");
    // WithLine counts lines from 1, as the descriptions of the file do, and returns a changed
    // copy, so the calls nest and kDoor32Sys stays intact.
    Read(WithLine(WithLine(WithLine(kDoor32Sys, 1, c.commType), 2, c.handle), 3, c.rate));
    EXPECT_EQ(callerRecord.connectRate, c.connectRate);
    EXPECT_EQ(callerRecord.lockedRate, c.connectRate);
    EXPECT_EQ(callerRecord.comPort, c.comPort);
    EXPECT_EQ(callerRecord.lineHandle, c.lineHandle);
  }
}

TEST_F(Door32SysTest, EmulationOneAndUpTakesAnsi) {
  struct {
    // An empty line reads as 0 and so means no ANSI.
    const char* emulation;
    bool ansi;
  } cases[] = {{"0", false}, {"1", true}, {"2", true}, {"3", true}, {"4", true}, {"", false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.emulation);
    Read(WithLine(kDoor32Sys, 10, c.emulation));
    EXPECT_EQ(callerRecord.ansiGraphics, c.ansi);
  }
}

TEST_F(Door32SysTest, RecordOneIsTheSysop) {
  struct {
    const char* record;
    int16_t number;
    // Only record number 1 sets the flag; 0 does not, nor does 101, which merely begins with a 1.
    int16_t sysop;
  } cases[] = {{"1", 1, 1}, {"2", 2, 0}, {"0", 0, 0}, {"101", 101, 0}};
  for (auto c : cases) {
    SCOPED_TRACE(c.record);
    Read(WithLine(kDoor32Sys, 5, c.record));
    EXPECT_EQ(callerRecord.userRecordNumber, c.number);
    EXPECT_EQ(callerRecord.callerIsSysop, c.sysop);
  }
}

// All eleven lines are required, though the last may lack its line end. Minutes and node are
// 16-bit fields, so 40000 is already too large for the minutes, while security and handle are
// 32-bit and fail only at values such as 9999999999.
TEST_F(Door32SysTest, ShortFilesAndOverflowingNumbersAreRunTimeErrors) {
  struct {
    const char* name;
    std::string contents;
    int16_t code;
  } cases[] = {
      {"empty", "", kInputPastEnd},
      {"ten lines", JoinLines(FirstLines(kDoor32Sys, 10)), kInputPastEnd},
      {"eleven lines, the last without its end", JoinLines(kDoor32Sys, "\n", false), 0},
      {"minutes left past 16 bits", JoinLines(WithLine(kDoor32Sys, 9, "40000")), kOverflow},
      {"node past 16 bits", JoinLines(WithLine(kDoor32Sys, 11, "70000")), kOverflow},
      {"security past 32 bits", JoinLines(WithLine(kDoor32Sys, 8, "9999999999")), kOverflow},
      {"handle past 32 bits", JoinLines(WithLine(kDoor32Sys, 2, "9999999999")), kOverflow},
      // The software name is kept as text, never taken as a number.
      {"a numeric software name", JoinLines(WithLine(kDoor32Sys, 4, "9999999999")), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadError(c.contents), c.code);
  }
}

TEST_F(Door32SysTest, MissingFileIsARunTimeError) {
  // Sets the path directly, because the Read helper would create the file first.
  callerRecord.dropFilePath = "DOOR32.SYS";
  try {
    ReadDoor32Sys();
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code, kFileNotFound);
  }
}

TEST_F(Door32SysTest, ChosenByTheEndOfTheName) {
  struct {
    // The match is on the end of the path, so a directory in front does not matter, while ".OLD"
    // after the name leaves no reader. DOOR32.SYS does not end in DOOR.SYS, so the two names
    // cannot be confused.
    const char* path;
    DropFileReader reader;
  } cases[] = {
      {"/BBS/NODE1/DOOR32.SYS", ReadDoor32Sys}, {"DOOR32.SYS", ReadDoor32Sys},
      {"/BBS/NODE1/DOOR.SYS", ReadDoorSys},     {"DOOR32.SYS.OLD", nullptr},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ReaderForPath(c.path), c.reader);
  }
}

// The write-back

class Door32WriteBackTest : public Door32SysTest {
 protected:
  // Reads the file, lets the call change the record, writes it back through
  // the write-back dispatch and returns the file's new text.
  std::string RoundTrip(const std::string& contents, int32_t security, int16_t minutesLeft) {
    // Reading has to come first: it replaces the whole record, including the two values set next,
    // and keeps the host's lines for the write-back.
    Read(contents);
    callerRecord.securityLevel = security;
    // The reader fills timeLeftAtEntry, whereas the write-back takes timeLeftMinutes, so a test
    // must set it even for an unchanged call.
    callerRecord.timeLeftMinutes = minutesLeft;
    WriteBackDropFile();
    return ReadFile("DOOR32.SYS");
  }
};

TEST_F(Door32WriteBackTest, UnchangedCallComesBackByteForByte) {
  // Blanks, a name with trailing blanks and lines past 11 as a host might write them.
  Lines host = WithLine(WithLine(kDoor32Sys, 6, " John Doe  "), 3, " 38400");
  host.insert(host.end(), {"extra line 12", "", "  13  "});
  std::string text = JoinLines(host);
  EXPECT_EQ(RoundTrip(text, 50, 45), text);
}

TEST_F(Door32WriteBackTest, SecurityAndMinutesLeftAsTheCallLeavesThem) {
  struct {
    const char* name;
    std::string hostText;
    int32_t security;
    int16_t minutesLeft;
    Lines back;
  } cases[] = {
      {"changed, CR LF", JoinLines(kDoor32Sys), 51, 30,
       WithLine(WithLine(kDoor32Sys, 8, "51"), 9, "30")},
      {"LF lines come back CR LF", JoinLines(kDoor32Sys, "\n", false), 50, 45, kDoor32Sys},
      {"blanks around the numbers go", JoinLines(WithLine(WithLine(kDoor32Sys, 8, " 50 "), 9, " 45")),
       50, 0, WithLine(kDoor32Sys, 9, "0")},
      {"a negative level", JoinLines(kDoor32Sys), -1, 45, WithLine(kDoor32Sys, 8, "-1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is compared with CR LF line ends in every case, also where the host wrote LF and
    // left out the final one.
    EXPECT_EQ(RoundTrip(c.hostText, c.security, c.minutesLeft), JoinLines(c.back));
  }
}

TEST_F(Door32WriteBackTest, WrittenUnderTheHostsOwnName) {
  // The file exists under a lower-case name only, and the record's path is then changed to
  // capitals before writing back.
  Read(JoinLines(kDoor32Sys), "door32.sys");
  callerRecord.dropFilePath = "DOOR32.SYS";  // the configuration's line, upper-cased
  callerRecord.timeLeftMinutes = 44;
  callerRecord.securityLevel = 50;
  WriteBackDropFile();
  EXPECT_EQ(ReadFile("door32.sys"), JoinLines(WithLine(kDoor32Sys, 9, "44")));
}

}  // namespace
}  // namespace lintel
