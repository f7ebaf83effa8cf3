/*
 * Follows a door's start from the command tail to the first screen clear. The tail names the
 * configuration, its first line names the drop file, the end of that name picks the reader, and
 * the reader fills callerRecord, from which DoorStartUp decides whether to open a port. All of
 * this is global state, so SetCommandTail has to come before DoorStartUp, and loops that start
 * several calls reset the framework in each round. Failures surface as ProgramEnd or RunTimeError,
 * and RunProgram turns both into status 1.
 */
#include "dropfiles/callinfo_bbs.h"
#include "dropfiles/chain_txt.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/dorinfo_def.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/sfdoors_dat.h"
#include "dropfiles/text_drop_file_fixtures.h"
#include "lintel/console/console_state.h"
#include "lintel/lifecycle/door_start_up.h"

#include <gtest/gtest.h>

#include "dropfiles/door_sys_fixture.h"
#include "dropfiles/drop_file_readers.h"
#include "lifecycle/reset_state.h"
#include "lifecycle/run_guard.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/error_trap.h"
#include "platform/basics/command_line.h"
#include "platform/basics/files.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/text_helpers.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// The option is a single digit after a slash: "/10" gives 1, and a slash with no digit gives 0.
// Slashes within a Unix path stay part of the path.
TEST(CommandTailTest, PathAndInterruptOption) {
  struct {
    const char* tail;
    const char* path;
    int16_t irq;
  } cases[] = {
      {"C:\\DOORS\\RESTORE.CFG /5", "C:\\DOORS\\RESTORE.CFG", 5},
      {"C:\\DOORS\\RESTORE.CFG/", "C:\\DOORS\\RESTORE.CFG", 0},
      {"/4", "", 4},
      {"reelix.cfg /10", "REELIX.CFG", 1},
      {"reelix.cfg /x", "REELIX.CFG", 0},
      {"  /bbs/doors/reelix.cfg  ", "/BBS/DOORS/REELIX.CFG", 0},
      {"/bbs/doors/reelix.cfg /3", "/BBS/DOORS/REELIX.CFG", 3},
      {"", "", 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.tail);
    CommandOptions options = ParseCommandTail(c.tail);
    EXPECT_EQ(options.configPath, c.path);
    // The path as given may differ from configPath in case only, which matters on file systems
    // that tell the cases apart.
    EXPECT_EQ(UpperCase(options.configGivenPath), c.path);
    EXPECT_EQ(options.comIrq, c.irq);
  }
}

// The match is on the end of the whole path, so a backup named DOOR.SYS.BAK has no reader, and
// USER.SYS is not taken for USERS.SYS. The digit in DORINFO may vary. A null reader means the name
// is unknown.
TEST(ReaderChoiceTest, ByTheEndOfTheDropFileName) {
  struct {
    const char* path;
    DropFileReader reader;
  } cases[] = {
      {"C:\\PCB\\PCBOARD.SYS", ReadPcboardSys}, {"C:\\PCB\\USERS.SYS", ReadUsersSys},
      {"/BBS/DOOR.SYS", ReadDoorSys},           {"CALLINFO.BBS", ReadCallinfoBbs},
      {"/BBS/CHAIN.TXT", ReadChainTxt},         {"C:\\BBS\\DORINFO1.DEF", ReadDorinfoDef},
      {"DORINFO3.DEF", ReadDorinfoDef},         {"SFDOORS.DAT", ReadSfdoorsDat},
      {"C:\\BBS\\USER.SYS", nullptr},           {"DOOR.SYS.BAK", nullptr},
      {"", nullptr},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ReaderForPath(c.path), c.reader);
  }
}

// Starts calls with DoorStartUp directly, so that what it throws reaches the test.
class DoorStartUpTest : public FakePlatformTest {
 protected:
  void StartWith(const std::string& tail) {
    SetCommandTail(tail);
    DoorStartUp();
  }
};

TEST_F(DoorStartUpTest, NoConfigurationPathShowsTheErrorAndTouchesNothing) {
  // The tail holds an option but no path, which is checked before any file or port is opened.
  EXPECT_THROW(StartWith("/4"), ProgramEnd);
  // RowText counts from 0, so offset 19 is column 20, where the message begins; it is 41
  // characters long.
  EXPECT_EQ(LocalScreen().RowText(20).substr(19, 41), "No Configuration file has been specified!");
  EXPECT_EQ(LocalScreen().At(8, 20).attr, 12) << "big red ERROR! from row 8, column 20";
  EXPECT_EQ(serial.opens, 0);
  EXPECT_FALSE(PathExists("LINTEL.ERR"));
}

TEST_F(DoorStartUpTest, UnknownDropFileNameIsAConfigurationError) {
  // The drop file itself is never written: its name alone is enough for the refusal.
  WriteFile("door.cfg", "C:\\BBS\\USER.SYS\r\nHost\r\nA\r\nB\r\nX\r\nY\r\n");
  EXPECT_THROW(StartWith("door.cfg"), ProgramEnd);
  std::string dump = LocalScreen().Dump();
  EXPECT_NE(dump.find("Configuration error!  You must specify the path to one of the following:"),
            std::string::npos);
  EXPECT_NE(dump.find("USER.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS,"), std::string::npos);
  EXPECT_NE(dump.find("DORINFOx.DEF, SFDOORS.DAT or CHAIN.TXT."), std::string::npos);
  EXPECT_EQ(serial.opens, 0);
}

// Unlike an absent path, a path to a missing file throws a RunTimeError, which carries the error
// code for the trap to report.
TEST_F(DoorStartUpTest, MissingConfigurationFileIsARunTimeError) {
  SetCommandTail("missing.cfg");
  try {
    DoorStartUp();
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code, kFileNotFound);
  }
}

// The host logs a door that could not run as failed.
TEST_F(DoorStartUpTest, EveryStartUpFailureEndsWithStatusOne) {
  struct Case {
    const char* name;
    const char* tail;
    const char* configuration;  // door.cfg, when written
    const char* doorSys;        // door.sys, when written
  };
  // Files stay between cases, so missing.cfg must never be written, and the last two cases each
  // replace door.cfg.
  const Case cases[] = {
      {"no configuration path", "/4", nullptr, nullptr},
      {"missing configuration file", "missing.cfg", nullptr, nullptr},
      {"unknown drop-file name", "door.cfg", "C:\\BBS\\USER.SYS\r\nHost\r\nA\r\nB\r\n", nullptr},
      {"drop file too short", "door.cfg", "door.sys\r\nHost\r\nA\r\nB\r\n", "COM1:\r\n2400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetFrameworkState();
    if (c.configuration != nullptr) WriteFile("door.cfg", c.configuration);
    if (c.doorSys != nullptr) WriteFile("door.sys", c.doorSys);
    EXPECT_EQ(RunProgram([&] { StartWith(c.tail); }), 1);
    // The drop file is read to its end before the port is opened, so even a short one leaves the
    // line untouched.
    EXPECT_EQ(serial.opens, 0);
  }
}

// The console is placed once the caller's line is open and before the call's
// first screen, so nothing for the sysop is drawn where the caller may be.
TEST_F(DoorStartUpTest, ConsoleIsPlacedOnceTheLineIsKnownBeforeTheFirstScreen) {
  // A copy of the line's state at the moment the console is placed; looking after the start would
  // only show how it ended.
  struct Placement {
    bool localCall;
    bool lineOpen;
    std::string sentBefore;
  };
  // Records every PlaceFor call and shows nothing. The line must be set before the start, because
  // PlaceFor reads through it.
  struct RecordingSysop : SysopTerminal {
    FakeSerialLine* line = nullptr;
    std::vector<Placement> placements;
    void PlaceFor(bool localCall, int, bool) override {
      placements.push_back({localCall, line->open, line->sent});
    }
    void Tell(const std::string&) override {}
  };
  using Look = DescriptorFacts (*)(const CallFacts&);
  const Look nothingFound = [](const CallFacts&) { return DescriptorFacts{}; };
  const Look streamsCarryACaller = [](const CallFacts&) {
    return DescriptorFacts{.standardStreamsCarryACaller = true};
  };
  struct Case {
    const char* name;
    const char* doorSysLine1;
    bool local;
    Look look;
    // What is expected of the placement, kept apart from local because the two disagree when the
    // streams carry a caller.
    bool servedOnALine;
  };
  const Case cases[] = {
      {"remote", "COM1:", false, nothingFound, true},
      {"local", "COM0:", true, nothingFound, false},
      // Hosts write local for remote callers on the standard streams.
      {"local, standard streams that may carry a caller", "COM0:", true, streamsCarryACaller, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetFrameworkState();
    // A new fake line drops the bytes and the open state of the case before, which the checks
    // below would otherwise count.
    serial = FakeSerialLine{};
    RecordingSysop sysop;
    sysop.line = &serial;
    InstallServices(Services{&serial, &console, &clock, &processes, &sysop, c.look});
    std::vector<std::string> lines = DoorSysFixture();
    lines[0] = c.doorSysLine1;
    if (c.local) lines[1] = "LOCAL";
    WriteFile("door.sys", DoorSysText(lines));
    WriteFile("door.cfg", "door.sys\r\nHost\r\nA\r\nB\r\nARG\r\nN\r\n");
    StartWith("door.cfg");
    ASSERT_EQ(sysop.placements.size(), 1u);
    // The console is told how the call is really served, not what the host wrote: in the third
    // case localCall is false while localMode stays true.
    EXPECT_EQ(sysop.placements[0].localCall, !c.servedOnALine);
    EXPECT_EQ(sysop.placements[0].lineOpen, c.servedOnALine);
    // Nothing may have been sent yet; the form feed checked next is the first output, and it comes
    // only after the placement.
    EXPECT_EQ(sysop.placements[0].sentBefore, "");
    EXPECT_EQ(serial.sent, c.servedOnALine ? "\f" : "");
    EXPECT_EQ(callerRecord.localMode, c.local) << "the record says what the host wrote";
    EXPECT_EQ(callerRecord.connectRate == "LOCAL", c.local);
  }
}

TEST_F(DoorStartUpTest, RemoteCallOpensThePortAndLeavesItemsFiveAndSix) {
  // A DORINFO1.DEF drop file on COM2 at 2400.
  WriteFile("dorinfo1.def",
            "BBS\r\nSam\r\nSysop\r\nCOM2\r\n2400 BAUD,N,8,1\r\n0\r\nJOHN\r\nDOE\r\nTown\r\n1\r\n"
            "50\r\n30\r\n");
  // Blanks around the path, the host name and the items are trimmed, and the fifth line holds two
  // items parted by a comma.
  WriteFile("door.cfg", " dorinfo1.def \r\n My Host \r\nA\r\nB\r\n  ARG , y\r\n");
  clock.Set(10, 20, 30);
  StartWith("door.cfg /7");
  EXPECT_EQ(callerRecord.dropFilePath, "DORINFO1.DEF");
  EXPECT_EQ(callerRecord.bbsSoftwareName, "My Host");
  EXPECT_FALSE(callerRecord.localMode);
  // Minutes since midnight with the seconds dropped: 10 * 60 + 20 = 620.
  EXPECT_EQ(callerRecord.doorStartMinute, 620);
  // Port 2 comes from COM2 in the drop file and 7 from the "/7" option.
  EXPECT_EQ(serial.lastOpenArguments, (std::vector<int>{2, 7, 8, 0, 0, 2}));
  EXPECT_EQ(serial.sent, "\f") << "the plain clear: no ANSI probe has run yet";
  // The start leaves the configuration open just after its fourth line, so the door reads its own
  // items from there. They keep their case, and a read past the last one throws.
  EXPECT_EQ(ReadConfigItem(), "ARG");
  EXPECT_EQ(ReadConfigItem(), "y");
  EXPECT_THROW(ReadConfigItem(), RunTimeError);
}

// Turning the status line off must not skip working out the time left, because that value is
// written back when the call ends.
TEST_F(DoorStartUpTest, TimeFieldsHoldFromTheStartWithTheDisplayOff) {
  std::vector<std::string> lines = DoorSysFixture();
  lines[5] = "N";  // the host's display switch
  WriteFile("door.sys", DoorSysText(lines));
  WriteFile("door.cfg", "door.sys\r\nHost\r\nA\r\nB\r\nARG\r\nN\r\n");
  StartWith("door.cfg");
  EXPECT_FALSE(callerRecord.statusLineOn);
  EXPECT_EQ(callerRecord.timeLeftMinutes, 45) << "what a call ending at once writes back";
}

// Only "LOCAL" in capitals marks a local call. The rate is cut at the blank, so "local x" becomes
// "local", which does not match, and the port is opened.
TEST_F(DoorStartUpTest, LowerCaseLocalRateIsARemoteCall) {
  WriteFile("dorinfo1.def",
            "BBS\r\nSam\r\nSysop\r\nCOM1\r\nlocal x\r\n0\r\nJOHN\r\nDOE\r\nTown\r\n1\r\n"
            "50\r\n30\r\n");
  WriteFile("door.cfg", "dorinfo1.def\r\nHost\r\nA\r\nB\r\nARG\r\nN\r\n");
  StartWith("door.cfg");
  EXPECT_EQ(callerRecord.connectRate, "local");
  EXPECT_FALSE(callerRecord.localMode);
  EXPECT_EQ(serial.opens, 1);
}

TEST_F(DoorStartUpTest, SfdoorsAnsiLineCountsAsDetectedBeforeTheFirstClear) {
  struct {
    const char* ansiLine;
    bool detected;
    std::string firstBytes;
  } cases[] = {{"TRUE", true, AnsiClear}, {" true ", true, AnsiClear}, {"FALSE", false, "\f"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ansiLine);
    ResetFrameworkState();
    serial = FakeSerialLine{};
    // Starts from the common sample and replaces only the ANSI line, so nothing else can account
    // for a different clear.
    WriteFile("sfdoors.dat", JoinLines(WithLine(kSfdoorsDat, 10, c.ansiLine)));
    WriteFile("door.cfg", "sfdoors.dat\r\nHost\r\nA\r\nB\r\nARG\r\nN\r\n");
    StartWith("door.cfg");
    EXPECT_EQ(consoleState.ansiDetected, c.detected);
    EXPECT_EQ(serial.sent, c.firstBytes);
  }
}

}  // namespace
}  // namespace lintel
