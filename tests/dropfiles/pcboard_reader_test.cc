#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dropfiles/drop_file_readers.h"
#include "dropfiles/pcboard_fixtures.h"
#include "dropfiles/pcboard_sys.h"
#include "lifecycle/reset_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/run_time_error.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

struct Mode {
  const char* dropFilePath;
  DropFileReader reader;
};
const Mode kPcboardSysMode{"PCB/PCBOARD.SYS", ReadPcboardSys};
const Mode kUsersSysMode{"PCB/USERS.SYS", ReadUsersSys};

class PcboardReaderTest : public FakePlatformTest {
 protected:
  PcboardReaderTest() { WritePcboardNode(directory); }

  void Remove(const std::string& name) { std::filesystem::remove(directory + "/" + name); }
  // Bytes 23 and 24 of PCBOARD.SYS hold the number that picks the caller's record in the users
  // file, low byte first, so -1 is stored as FF FF.
  void WriteRecordNumber(int number) {
    WriteFile("pcb/pcboard.sys", PcboardSysFixture().Int16(23, number).bytes);
  }

  void Read(const Mode& mode) {
    callerRecord.dropFilePath = mode.dropFilePath;
    mode.reader();
  }

  // The code of the run-time error the reader raises, 0 when it raises none.
  int ErrorCode(const Mode& mode) {
    try {
      Read(mode);
    } catch (const RunTimeError& error) {
      return error.code;
    }
    return 0;
  }
};

TEST_F(PcboardReaderTest, PcboardSysModeTakesTheNodeAndTheUsersFileRecord) {
  Read(kPcboardSysMode);
  const CallerRecord& r = callerRecord;
  EXPECT_EQ(r.dropFileKind, DropFileKind::PcboardSys);
  EXPECT_EQ(r.pcboardSysRecord, PcboardSysFixture().bytes);
  EXPECT_TRUE(r.statusLineOn);
  EXPECT_FALSE(r.printerOn);
  EXPECT_TRUE(r.pageBellOn);
  EXPECT_FALSE(r.callerAlarmOn);
  EXPECT_EQ(r.sysopNextFlag, "");
  EXPECT_TRUE(r.errorCorrecting);
  EXPECT_TRUE(r.ansiGraphics);
  EXPECT_EQ(r.graphicsText, "Y");
  EXPECT_EQ(r.nodeChatStatus, "A");
  EXPECT_EQ(r.lockedRate, "38400");
  EXPECT_EQ(r.connectRate, "14400");
  EXPECT_EQ(r.userRecordNumber, 2);
  EXPECT_EQ(r.callerIsSysop, 0);
  EXPECT_EQ(r.password, "SECRET");
  EXPECT_EQ(r.logonMinute, 600);
  EXPECT_EQ(r.minutesOn, 20);
  EXPECT_EQ(r.logonTimeText, "10:00");
  EXPECT_EQ(r.dailyTimeLimit, 90);
  EXPECT_EQ(r.byteLimitDaily, 512 * 1024);
  EXPECT_EQ(r.userName, "JOHN DOE");
  EXPECT_EQ(r.timeLeftAtEntry, 45);
  EXPECT_EQ(r.nodeNumber, 3) << "the byte's value, not a digit";
  EXPECT_EQ(r.comPort, 2);

  EXPECT_EQ(r.pcboardDatPath, "PCB/PCBOARD.DAT");
  EXPECT_EQ(r.usersFilePath, "main/users");
  EXPECT_EQ(r.city, "SPRINGFIELD, IL");
  EXPECT_EQ(r.dataPhone, "217-555-0100");
  EXPECT_EQ(r.homePhone, "217-555-0199");
  // This date is rearranged from 910514 to month, day and year, while the file scan and expiration
  // dates stay as yymmdd.
  EXPECT_EQ(r.lastCallDate, "05-14-91");
  EXPECT_EQ(r.expertMode, "Y");
  EXPECT_EQ(r.defaultProtocol, "Z");
  EXPECT_EQ(r.lastFileScanDate, "940301");
  // The level byte is read unsigned; as a signed byte, 200 would come out as -56. The 16-bit
  // downloads below are signed.
  EXPECT_EQ(r.securityLevel, 200);
  EXPECT_EQ(r.timesOn, 321);
  EXPECT_EQ(r.pageLength, 24);
  EXPECT_EQ(r.uploads, 5);
  EXPECT_EQ(r.downloads, -2);
  EXPECT_EQ(r.userComment, "Likes tapes" + std::string(19, ' ')) << "kept untrimmed";
  EXPECT_EQ(r.minutesUsedToday, 30);
  EXPECT_EQ(r.expirationDate, "951231");
}

// graphicsText, then + or - for ansiGraphics.
std::string Graphics() { return callerRecord.graphicsText + (callerRecord.ansiGraphics ? "+" : "-"); }

TEST_F(PcboardReaderTest, SingleBytesOfPcboardSys) {
  // Each row overlays bytes on the fixture; a row with a NUL gives its length, since a C string
  // would end there. Graphics need an upper-case Y: "7" and "y" both give N. The flag at offset 0
  // is on for "-1", and "1-" leaves it off. FE FF is 0xFFFE with the low byte first, a signed -2.
  struct {
    size_t offset;
    std::string bytes;
    std::string (*field)();
    std::string expected;
  } cases[] = {
      {18, "local", [] { return callerRecord.connectRate; }, "LOCAL"},
      {18, "2400 ", [] { return callerRecord.connectRate; }, "2400"},
      {11, "7", Graphics, "N-"},
      {11, "y", Graphics, "N-"},
      {8, "X", [] { return callerRecord.sysopNextFlag; }, "X"},
      {8, std::string(1, '\0'), [] { return callerRecord.sysopNextFlag; }, ""},
      {18, std::string("2400\0", 5), [] { return callerRecord.connectRate; }, "2400"},
      {13, std::string("\0" "9600", 5), [] { return callerRecord.lockedRate; }, "9600"},
      {125, " ", [] { return std::to_string(callerRecord.comPort); }, "0"},
      {125, "4", [] { return std::to_string(callerRecord.comPort); }, "4"},
      {0, " 0", [] { return std::to_string(callerRecord.statusLineOn); }, "0"},
      {0, "1-", [] { return std::to_string(callerRecord.statusLineOn); }, "0"},
      {109, "\xFE\xFF", [] { return std::to_string(callerRecord.timeLeftAtEntry); }, "-2"},
      {23, std::string("\x01\x00", 2),
       [] { return std::to_string(callerRecord.callerIsSysop); }, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " '" << c.bytes << "'");
    ResetFrameworkState();
    WriteFile("pcb/pcboard.sys", PcboardSysFixture().Text(c.offset, c.bytes).bytes);
    Read(kPcboardSysMode);
    EXPECT_EQ(c.field(), c.expected);
  }
}

TEST_F(PcboardReaderTest, NulPaddedTextsOfAZeroFilledPcboardSys) {
  WriteFile("pcb/pcboard.sys", ZeroFilledPcboardSysFixture().bytes);
  Read(kPcboardSysMode);
  EXPECT_EQ(callerRecord.userName, "JOHN DOE");
  EXPECT_EQ(callerRecord.password, "SECRET");
  EXPECT_EQ(callerRecord.sysopNextFlag, "");
  EXPECT_EQ(callerRecord.pcboardSysRecord, ZeroFilledPcboardSysFixture().bytes);
}

TEST_F(PcboardReaderTest, AConnectRateOfOnlyNulsEndsAtOnceWithoutAWord) {
  WriteFile("pcb/pcboard.sys", PcboardSysFixture().Text(18, std::string(5, '\0')).bytes);
  EXPECT_THROW(Read(kPcboardSysMode), ProgramEnd);
  EXPECT_EQ(serial.sent, "");
}

TEST_F(PcboardReaderTest, UsersSysModeTakesTheCallerFromUsersSys) {
  Read(kUsersSysMode);
  const CallerRecord& r = callerRecord;
  EXPECT_EQ(r.dropFileKind, DropFileKind::UsersSys);
  EXPECT_EQ(r.pcboardSysRecord, PcboardSysFixture().bytes);
  EXPECT_EQ(r.usersSysRecord, UsersSysFixture().bytes);
  EXPECT_EQ(r.pcboardDatPath, "PCB/PCBOARD.DAT");

  // Call and node from PCBOARD.SYS; the dates from the users file.
  EXPECT_EQ(r.connectRate, "14400");
  EXPECT_EQ(r.nodeNumber, 3);
  EXPECT_EQ(r.timeLeftAtEntry, 45);
  EXPECT_EQ(r.minutesOn, 0) << "not taken in this mode";
  EXPECT_EQ(r.lastCallDate, "05-14-91");
  EXPECT_EQ(r.lastFileScanDate, "940301");
  EXPECT_EQ(r.expirationDate, "951231");

  // The two sources of the caller disagree, so a field read from the wrong one shows: the city
  // would be SPRINGFIELD, IL and the level 200.
  EXPECT_EQ(r.userName, "JANE ROE");
  EXPECT_EQ(r.city, "PEORIA");
  EXPECT_EQ(r.password, "HUSH");
  // The field is 14 bytes wide: twelve characters and two NULs, which stay. The name above, in
  // contrast, loses its NUL padding.
  EXPECT_EQ(r.dataPhone, std::string("309-555-0123\0\0", 14)) << "trimming removes blanks only";
  EXPECT_EQ(r.homePhone, "309-555-0124");
  EXPECT_EQ(r.expertMode, "Y");
  EXPECT_EQ(r.defaultProtocol, "X");
  EXPECT_EQ(r.securityLevel, 110);
  EXPECT_EQ(r.timesOn, 12);
  EXPECT_EQ(r.pageLength, 23);
  EXPECT_EQ(r.uploads, 4);
  EXPECT_EQ(r.downloads, 9);
  EXPECT_EQ(r.bytesDownloadedToday, 150000);
  EXPECT_EQ(r.userComment, "Tape fan");
  EXPECT_EQ(r.minutesUsedToday, 30);
  EXPECT_EQ(r.lastConference, 3);
  EXPECT_EQ(r.totalBytesDownloaded, 5000000);
  EXPECT_EQ(r.totalBytesUploaded, 2500000);
  EXPECT_EQ(r.deleteFlag, 0);
}

TEST_F(PcboardReaderTest, UsersSysByteCodes) {
  // Byte 140 is a number, not a letter: 1 gives Y, while 0 and even the letter Y (89) give N. The
  // delete flag is unsigned, so 255 does not turn into -1.
  struct {
    RecordBuilder usersSys;
    std::string (*field)();
    std::string expected;
  } cases[] = {
      {UsersSysFixture().Byte(140, 0), [] { return callerRecord.expertMode; }, "N"},
      {UsersSysFixture().Byte(140, 'Y'), [] { return callerRecord.expertMode; }, "N"},
      {UsersSysFixture().Byte(236, 255),
       [] { return std::to_string(callerRecord.deleteFlag); }, "255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    ResetFrameworkState();
    WriteFile("pcb/users.sys", c.usersSys.bytes);
    Read(kUsersSysMode);
    EXPECT_EQ(c.field(), c.expected);
  }
}

TEST_F(PcboardReaderTest, BlankConnectRateEndsAtOnceWithoutAWord) {
  WriteFile("pcb/pcboard.sys", PcboardSysFixture().Text(18, "     ").bytes);
  // A read that went on without PCBOARD.DAT would raise error 53, so ProgramEnd shows that the
  // rate is checked before that file is opened.
  Remove("pcb/pcboard.dat");  // never reached
  for (const Mode& mode : {kPcboardSysMode, kUsersSysMode}) {
    SCOPED_TRACE(mode.dropFilePath);
    ResetFrameworkState();
    EXPECT_THROW(Read(mode), ProgramEnd);
    EXPECT_EQ(callerRecord.userName, "");
    EXPECT_EQ(LocalScreen().RowText(1), std::string(80, ' '));
    EXPECT_EQ(LocalScreen().TakeBells(), 0);
    EXPECT_EQ(clock.elapsed, 0);
  }
}

TEST_F(PcboardReaderTest, ShortPcboardSysRingsShowsTheMessageAndWaits) {
  WriteFile("pcb/pcboard.sys", PcboardSysFixture().bytes.substr(0, 127));
  // PCBOARD.SYS mode shows the path as configured and waits 2 seconds; USERS.SYS mode names the
  // bare PCBOARD.SYS, not the file in its own path, and waits 4.
  struct {
    Mode mode;
    const char* message;
    double seconds;
  } cases[] = {{kPcboardSysMode, "Error reading PCB/PCBOARD.SYS", 2},
               {kUsersSysMode, "Error reading PCBOARD.SYS", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ResetFrameworkState();
    // Clock and bell count start afresh, or the second case would count the first one's bell and
    // seconds as well.
    clock.Set(12, 0);
    console.bells = 0;
    EXPECT_THROW(Read(c.mode), ProgramEnd);
    EXPECT_EQ(LocalScreen().RowText(1).substr(0, std::string(c.message).size()), c.message);
    EXPECT_EQ(console.bells, 1);
    EXPECT_EQ(clock.elapsed, c.seconds);
    EXPECT_EQ(serial.sent, "");
  }
}

TEST_F(PcboardReaderTest, OtherFaultsAreRunTimeErrors) {
  // make breaks one thing in an intact node. The codes tell bad record numbers apart: 0 and -1 can
  // be no record at all and give 63, while 3 asks for bytes 800 to 1199 of an 800-byte users file
  // and gives 62, like the other files that end too early.
  struct {
    const char* fault;
    Mode mode;
    std::function<void()> make;
    int code;
  } cases[] = {
      {"no PCBOARD.SYS", kPcboardSysMode, [&] { Remove("pcb/pcboard.sys"); }, 53},
      {"no USERS.SYS", kUsersSysMode, [&] { Remove("pcb/users.sys"); }, 53},
      {"short USERS.SYS", kUsersSysMode, [&] { WriteFile("pcb/users.sys", std::string(257, 0)); }, 62},
      {"no PCBOARD.DAT", kPcboardSysMode, [&] { Remove("pcb/pcboard.dat"); }, 53},
      {"PCBOARD.DAT of 89 lines", kPcboardSysMode,
       [&] {
         std::string dat = PcboardDat("main/users");
         WriteFile("pcb/pcboard.dat", dat.substr(0, dat.rfind("line 90")));
       },
       62},
      {"no users file", kUsersSysMode, [&] { Remove("main/users"); }, 53},
      {"record number 0", kPcboardSysMode, [&] { WriteRecordNumber(0); }, 63},
      {"record number -1", kUsersSysMode, [&] { WriteRecordNumber(-1); }, 63},
      {"record past the users file", kPcboardSysMode, [&] { WriteRecordNumber(3); }, 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // The node is rebuilt before each fault, so a file removed by an earlier case is back and a
    // case fails for its own reason alone.
    WritePcboardNode(directory);
    c.make();
    ResetFrameworkState();
    EXPECT_EQ(ErrorCode(c.mode), c.code);
  }
}

}  // namespace
}  // namespace lintel
