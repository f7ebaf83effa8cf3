/*
 * Checks how ReadDoorSys turns the lines of a DOOR.SYS into fields of the global callerRecord. A
 * case takes the 52-line fixture, changes or cuts lines, and passes the text to Read, which resets
 * the framework state, writes the file and runs the reader. The expectations then look at
 * callerRecord, or at the exception and the fake console, clock and serial line. Faults end in two
 * ways: a file under 12 bytes ends the program with a message, while the other short, missing or
 * overflowing inputs raise a RunTimeError with a code.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "dropfiles/door_sys.h"
#include "dropfiles/door_sys_fixture.h"
#include "lifecycle/reset_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/run_time_error.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// The host leaves "door.sys"; the configuration names it upper-cased.
class DoorSysReaderTest : public FakePlatformTest {
 protected:
  // The reset comes before the path is set, so a case starts from default fields and a second Read
  // in the same test sees nothing of the first.
  void Read(const std::string& text) {
    ResetFrameworkState();
    WriteFile("door.sys", text);
    callerRecord.dropFilePath = "DOOR.SYS";
    ReadDoorSys();
  }

  // number counts from 1 as in the layout, so WithLine(17, ...) replaces index 16, the last call
  // date. It must lie between 1 and 52, since the index is not checked.
  static std::string WithLine(int number, const std::string& text) {
    std::vector<std::string> lines = DoorSysFixture();
    lines[number - 1] = text;
    return DoorSysText(lines);
  }
};

TEST_F(DoorSysReaderTest, TakesEveryLine) {
  Read(DoorSysText(DoorSysFixture()));
  const CallerRecord& r = callerRecord;
  EXPECT_EQ(r.dropFileKind, DropFileKind::DoorSys);
  EXPECT_EQ(r.comPortText, "COM2:");
  EXPECT_EQ(r.comPort, 2);
  EXPECT_EQ(r.baudText, "19200");
  EXPECT_EQ(r.connectRate, "19200");
  EXPECT_EQ(r.parityText, "8");
  EXPECT_EQ(r.nodeNumber, 3);
  EXPECT_EQ(r.lockedRate, "38400");
  EXPECT_TRUE(r.statusLineOn);
  EXPECT_FALSE(r.printerOn);
  EXPECT_TRUE(r.pageBellOn);
  EXPECT_FALSE(r.callerAlarmOn);
  EXPECT_EQ(r.userName, "JOHN DOE");
  EXPECT_EQ(r.city, "SPRINGFIELD, IL");
  EXPECT_EQ(r.homePhone, "217-555-0199");
  EXPECT_EQ(r.dataPhone, "217-555-0100");
  EXPECT_EQ(r.password, "SECRET");
  EXPECT_EQ(r.securityLevel, 110);
  EXPECT_EQ(r.timesOn, 321);
  EXPECT_EQ(r.lastCallDate, "05-14-91");
  EXPECT_EQ(r.doorSysSecondsLeftText, "2700");
  EXPECT_EQ(r.timeLeftAtEntry, 45);
  EXPECT_EQ(r.graphicsText, "GR");
  EXPECT_TRUE(r.ansiGraphics);
  EXPECT_EQ(r.pageLength, 24);
  EXPECT_EQ(r.expertMode, "Y");
  EXPECT_EQ(r.conferencesRegistered, "1,2,3");
  EXPECT_EQ(r.expirationDate, "12-31-95");
  EXPECT_EQ(r.userRecordNumber, 2);
  // Derived from the user record number: record 1 is the sysop, and this caller is record 2.
  EXPECT_EQ(r.callerIsSysop, 0);
  EXPECT_EQ(r.defaultProtocol, "Z");
  EXPECT_EQ(r.uploads, 5);
  EXPECT_EQ(r.downloads, 17);
  EXPECT_EQ(r.downloadKToday, 120);
  EXPECT_EQ(r.downloadKDailyLimit, 2048);
  EXPECT_EQ(r.birthDate, "01-02-60");
  EXPECT_EQ(r.mainDirectory, "C:\\BBS\\");
  EXPECT_EQ(r.genDirectory, "C:\\BBS\\GEN\\");
  EXPECT_EQ(r.sysopName, "SYSOP SAM");
  EXPECT_EQ(r.aliasName, "JD");
  EXPECT_EQ(r.eventTimeText, "02:30");
  EXPECT_TRUE(r.errorCorrecting);
  EXPECT_EQ(r.doorSysLine39, "line 39");
  EXPECT_EQ(r.networkText, "N");
  EXPECT_EQ(r.defaultColor, 7);
  EXPECT_EQ(r.timeCreditMinutes, 0);
  EXPECT_EQ(r.lastFileScanDate, "03-01-94");
  EXPECT_EQ(r.logonTimeText, "10:35");
  EXPECT_EQ(r.logonMinute, 635);
  EXPECT_EQ(r.lastCallTimeText, "09:12");
  EXPECT_EQ(r.dailyFileLimit, 10);
  EXPECT_EQ(r.filesDownloadedToday, 2);
  EXPECT_EQ(r.uploadKTotal, 1500);
  EXPECT_EQ(r.downloadKTotal, 3000.5);
  EXPECT_EQ(r.userComment, "Likes tapes");
  EXPECT_EQ(r.doorsOpened, 4);
  EXPECT_EQ(r.messagesLeft, 6);
  EXPECT_EQ(r.lastName, "") << "a field DOOR.SYS does not carry keeps its default";
}

// comPort and connectRate.
std::string Port() { return std::to_string(callerRecord.comPort) + " " + callerRecord.connectRate; }

TEST_F(DoorSysReaderTest, LinesAreTrimmedAndTakenAsTheHostsWrite) {
  struct {
    int line;
    const char* text;
    std::string (*field)();
    std::string expected;
  } cases[] = {
      {1, "COM0:", Port, "0 LOCAL"},
      {1, "COM0", Port, "0 LOCAL"},
      // Without the colon, as a Linux host writes a remote call.
      {1, "COM2", Port, "2 19200"},
      {1, "COM1", Port, "1 19200"},
      {1, "com2:", Port, "0 LOCAL"},
      {1, "COM5:", Port, "0 LOCAL"},
      {1, "  COM4:  ", Port, "4 19200"},
      {6, "y", [] { return std::to_string(callerRecord.statusLineOn); }, "0"},
      {6, "  Y ", [] { return std::to_string(callerRecord.statusLineOn); }, "1"},
      {20, "NG", [] { return std::to_string(callerRecord.ansiGraphics); }, "0"},
      {20, "7E", [] { return std::to_string(callerRecord.ansiGraphics); }, "0"},
      {20, "gr", [] { return std::to_string(callerRecord.ansiGraphics); }, "0"},
      {20, "  GR  ",
       [] { return callerRecord.graphicsText + std::to_string(callerRecord.ansiGraphics); }, "GR1"},
      {26, "1", [] { return std::to_string(callerRecord.callerIsSysop); }, "1"},
      {44, "23:59", [] { return std::to_string(callerRecord.logonMinute); }, "1439"},
      {3, " 7E1 ", [] { return callerRecord.parityText; }, "7E1"},
      {15, "70000", [] { return std::to_string(callerRecord.securityLevel); }, "70000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " '" << c.text << "'");
    Read(WithLine(c.line, c.text));
    EXPECT_EQ(c.field(), c.expected);
  }
}

// Two digits, a separator, two digits, the same separator and two digits
// make a date, read as mm-dd-yy; any other line is kept as the host wrote it.
TEST_F(DoorSysReaderTest, LastCallDateIsReadOnlyInItsTwoDigitForm) {
  // Slash, hyphen and dot are the separators taken here; a colon leaves the line as it is, and so
  // do mixed ones. "0514/91/" has the right length and two slashes, but in the wrong places, so
  // the positions matter too.
  struct {
    const char* line;
    const char* date;
  } cases[] = {
      {"05/14/91", "05-14-91"},     {"05-14-91", "05-14-91"},     {"05.14.91", "05-14-91"},
      {" 05/14/91 ", "05-14-91"},   {"", ""},                     {"--", "--"},
      {"3/15/94", "3/15/94"},       {"2024-03-10", "2024-03-10"}, {"05-14-1991", "05-14-1991"},
      {"Never.", "Never."},         {"05/14-91", "05/14-91"},     {"05:14:91", "05:14:91"},
      {"05/14/9x", "05/14/9x"},     {"0514/91/", "0514/91/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.line << "'");
    Read(WithLine(17, c.line));
    EXPECT_EQ(callerRecord.lastCallDate, c.date);
  }
}

// The original layout, as Telegard writes it: 31 lines, LF line ends.
TEST_F(DoorSysReaderTest, ThirtyOneLinesAreTheOriginalLayout) {
  clock.Set(13, 7, 30);  // the door starts
  std::vector<std::string> lines = DoorSysFixture();
  lines.resize(31);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  Read(text);
  const CallerRecord& r = callerRecord;
  EXPECT_EQ(r.layoutLinesRead, 31u);
  EXPECT_EQ(r.userName, "JOHN DOE");
  EXPECT_EQ(r.timeLeftAtEntry, 45);
  EXPECT_EQ(r.downloadKDailyLimit, 2048) << "line 31 is the last one read";
  EXPECT_EQ(r.birthDate, "");
  EXPECT_EQ(r.sysopName, "");
  EXPECT_EQ(r.aliasName, "");
  EXPECT_FALSE(r.errorCorrecting);
  EXPECT_EQ(r.defaultColor, 0);
  EXPECT_EQ(r.dailyFileLimit, 0);
  EXPECT_EQ(r.messagesLeft, 0);
  EXPECT_EQ(r.logonTimeText, "13:07") << "the call began as the door started";
  EXPECT_EQ(r.logonMinute, 13 * 60 + 7);
  EXPECT_TRUE(r.linesAfterLayout.empty());

  Read(DoorSysText(DoorSysFixture()));
  EXPECT_EQ(callerRecord.layoutLinesRead, 52u);
  EXPECT_EQ(callerRecord.logonTimeText, "10:35");
}

TEST_F(DoorSysReaderTest, FileUnder12BytesRingsShowsTheMessageAndWaits) {
  // Seven bytes of "COM1:" with its line end and four of "2400". One byte more, as in the test
  // below, gives run-time error 62 instead.
  EXPECT_THROW(Read("COM1:\r\n2400"), ProgramEnd);  // 11 bytes
  EXPECT_EQ(LocalScreen().RowText(1).substr(0, 22), "Error reading DOOR.SYS");
  EXPECT_EQ(console.bells, 1);
  EXPECT_EQ(clock.elapsed, 3);
  EXPECT_EQ(serial.sent, "");
}

TEST_F(DoorSysReaderTest, OtherFaultsAreRunTimeErrors) {
  auto first = [](size_t count) {
    std::vector<std::string> lines = DoorSysFixture();
    lines.resize(count);
    return DoorSysText(lines);
  };
  struct {
    const char* fault;
    std::string text;
    int code;
  } cases[] = {
      {"51 lines", first(51), 62},
      {"32 lines", first(32), 62},
      {"31 lines and an empty one", first(31) + "\r\n", 62},
      {"30 lines", first(30), 62},
      {"12 bytes of 2 lines", "COM1:\r\n2400\r", 62},
      {"times on past int16", WithLine(16, "40000"), 6},
      {"node past int16", WithLine(4, "-40000"), 6},
      {"uploads past int16", WithLine(28, "32768"), 6},
      {"minutes left past int16", WithLine(19, "32768"), 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    try {
      Read(c.text);
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code, c.code);
    }
  }
  // Read would write the file anew, so this case repeats its steps by hand and removes the file
  // the last case left.
  ResetFrameworkState();
  std::filesystem::remove(directory + "/door.sys");
  callerRecord.dropFilePath = "DOOR.SYS";
  try {
    ReadDoorSys();
    ADD_FAILURE() << "no error for a missing file";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code, 53);
  }
}

}  // namespace
}  // namespace lintel
