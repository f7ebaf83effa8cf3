// A drop file read, written back and read again gives the caller record of
// the first read, apart from what the call changed; the file that goes back
// differs from the host's only on the lines the call changed and on those
// the writers put in their own form on purpose. Each case lists both.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "dropfiles/callinfo_bbs.h"
#include "dropfiles/chain_txt.h"
#include "dropfiles/door32_sys.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/door_sys_fixture.h"
#include "dropfiles/dorinfo_def.h"
#include "dropfiles/drop_file_readers.h"
#include "dropfiles/pcboard_fixtures.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/sfdoors_dat.h"
#include "dropfiles/text_drop_file_fixtures.h"
#include "lifecycle/reset_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// The Text overloads turn each kind of field into a string, so that two records can be compared
// and their differences printed by field name.
std::string Text(const std::string& value) { return value; }
// The integer and boolean fields come here too, through the conversion to double: true prints as 1
// and 110 as 110.
std::string Text(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}
// The brackets keep an empty line visible: one empty line gives [], no lines give an empty string.
std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "[" + line + "]";
  return text;
}
std::string Text(const std::map<int, std::string>& texts) {
  std::string text;
  for (const auto& [line, value] : texts) text += std::to_string(line) + "=" + value + " ";
  return text;
}
std::string Text(DropFileKind kind) { return std::to_string(static_cast<int>(kind)); }

// Every field of the record by its name.
std::map<std::string, std::string> Fields(const CallerRecord& r) {
  std::map<std::string, std::string> fields;
// #name makes the field's own name the key. The list is kept by hand: a field added to
// CallerRecord is compared only once it has a FIELD entry here.
#define FIELD(name) fields[#name] = Text(r.name)
      FIELD(userName); FIELD(firstName); FIELD(lastName); FIELD(aliasName); FIELD(password);
      FIELD(city); FIELD(homePhone); FIELD(dataPhone); FIELD(birthDate); FIELD(userRecordNumber);
      FIELD(callerIsSysop); FIELD(securityLevel); FIELD(timesOn); FIELD(lastCallDate);
      FIELD(uploads); FIELD(downloads); FIELD(uploadKTotal); FIELD(downloadKTotal);
      FIELD(downloadKToday); FIELD(downloadKDailyLimit); FIELD(filesDownloadedToday);
      FIELD(dailyFileLimit); FIELD(timeCreditMinutes); FIELD(doorsOpened); FIELD(messagesLeft);
      FIELD(userComment); FIELD(expirationDate); FIELD(lastFileScanDate); FIELD(expertMode);
      FIELD(defaultProtocol); FIELD(conferencesRegistered); FIELD(pageLength); FIELD(screenColumns);
      FIELD(defaultColor); FIELD(minutesUsedToday); FIELD(bytesDownloadedToday);
      FIELD(totalBytesDownloaded); FIELD(totalBytesUploaded); FIELD(lastConference);
      FIELD(deleteFlag); FIELD(byteLimitDaily); FIELD(dailyTimeLimit); FIELD(connectRate);
      FIELD(lockedRate); FIELD(comPort); FIELD(comPortText); FIELD(baudText);
      FIELD(dorinfoBaudText); FIELD(parityText); FIELD(localMode); FIELD(localCallOnLine);
      FIELD(errorCorrecting); FIELD(nodeNumber); FIELD(nodeChatStatus); FIELD(sysopNextFlag);
      FIELD(callinfoConnectText); FIELD(ansiGraphics); FIELD(ansiConfirmed); FIELD(graphicsText);
      FIELD(statusLineOn); FIELD(printerOn); FIELD(pageBellOn); FIELD(callerAlarmOn);
      FIELD(doorSysLine39); FIELD(networkText); FIELD(timeLeftAtEntry);
      FIELD(doorSysSecondsLeftText); FIELD(logonTimeText); FIELD(logonMinute); FIELD(logonSecond);
      FIELD(callinfoLogonTimeText); FIELD(callinfoLastDateText); FIELD(minutesOn);
      FIELD(lastCallTimeText); FIELD(eventTimeText); FIELD(dropFilePath); FIELD(dropFileGivenPath);
      FIELD(bbsSoftwareName); FIELD(comIrq); FIELD(bbsName); FIELD(sysopFirstName);
      FIELD(sysopLastName); FIELD(sysopName); FIELD(chainSysopText); FIELD(mainDirectory);
      FIELD(genDirectory); FIELD(gfilesDirectory); FIELD(dataDirectory); FIELD(chainCallsign);
      FIELD(chainAge); FIELD(chainSex); FIELD(chainGold); FIELD(chainLine19); FIELD(chainLine20);
      FIELD(pcboardDatPath); FIELD(usersFilePath); FIELD(pcboardSysRecord); FIELD(usersSysRecord);
      FIELD(callinfoLine10); FIELD(callinfoLine16); FIELD(callinfoLine24); FIELD(callinfoLine27);
      FIELD(callinfoLocalText); FIELD(callinfoLine32); FIELD(callinfoLine34); FIELD(callinfoLine36);
      FIELD(sfdoorsLine8); FIELD(sfdoorsLine9); FIELD(sfdoorsAnsiText); FIELD(sfdoorsLine16);
      FIELD(sfdoorsLine17); FIELD(sfdoorsLine18); FIELD(sfdoorsLine19); FIELD(sfdoorsLine20);
      FIELD(sfdoorsLine22); FIELD(sfdoorsLine23); FIELD(sfdoorsLine25); FIELD(sfdoorsLine26);
      FIELD(dorinfoLine13); FIELD(door32Lines); FIELD(layoutLinesRead); FIELD(linesAfterLayout);
      FIELD(commType); FIELD(lineHandle); FIELD(carriedTexts); FIELD(dropFileKind);
      FIELD(doorStartMinute); FIELD(timeAdjustMinutes); FIELD(minutesInDoor);
      FIELD(timeLeftMinutes);
#undef FIELD
  return fields;
}

// What the call does between the two reads: five minutes fewer, ten levels more.
void TheCall(CallerRecord& r) {
  // The writers send timeLeftMinutes, and the next read finds it in timeLeftAtEntry: in DOOR.SYS
  // 45 minutes become 40, and level 110 becomes 120. The subtraction is done in int, hence the
  // cast back to int16_t.
  r.timeLeftMinutes = static_cast<int16_t>(r.timeLeftAtEntry - 5);
  r.securityLevel += 10;
}

// The fields that TheCall changes in every text format. A case adds a name of its own where the
// record keeps raw lines, or where trimming the host's text alters a field.
const std::set<std::string> kTimeAndLevel = {"timeLeftAtEntry", "securityLevel"};

// One text format with one form of its file. Whatever the last two members do not list must come
// back unchanged, so an unexpected change in either the record or the file fails the case.
struct TextCase {
  const char* name;
  const char* path;
  DropFileReader reader;
  void (*writer)();
  Lines host;             // the host's lines
  std::string lineEnd;    // the host's line end
  std::set<std::string> recordChanges;       // fields the second read finds changed
  std::map<size_t, std::string> linesBack;   // lines that go back changed, by number
};

// Line numbers count from 1. A number occurs once in the map, so the order of the changes makes no
// difference.
Lines With(Lines lines, const std::map<size_t, std::string>& changes) {
  for (const auto& [n, text] : changes) lines = WithLine(lines, n, text);
  return lines;
}
Lines Plus(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

class ReadWriteReadTest : public FakePlatformTest {
 protected:
  void Read(const std::string& path, DropFileReader reader) {
    // Clears what the first read and the call left, so the second record holds only what the file
    // gave back.
    ResetFrameworkState();
    callerRecord.dropFilePath = path;
    reader();
    // Derived here from the rate for both reads alike, before the fields are compared or a writer
    // runs.
    callerRecord.localMode = callerRecord.connectRate == "LOCAL";
  }

  // The names of the fields whose values differ between the two reads; seen
  // tells both values of each.
  std::set<std::string> ReadWriteRead(const std::string& path, DropFileReader reader,
                                      void (*writer)()) {
    Read(path, reader);
    // Taken before TheCall, so the comparison is with what the host handed over. The new
    // timeLeftMinutes exists only in memory and is no difference by itself; a change counts once
    // the writer has put it in the file and the reader has taken it out again.
    std::map<std::string, std::string> first = Fields(callerRecord);
    TheCall(callerRecord);
    writer();
    Read(path, reader);
    std::map<std::string, std::string> second = Fields(callerRecord);
    std::set<std::string> changed;
    // One test may call this more than once, so the text of the last call goes first.
    seen.clear();
    for (const auto& [name, value] : first) {
      if (second[name] == value) continue;
      changed.insert(name);
      seen += name + ": " + value + " -> " + second[name] + "\n";
    }
    return changed;
  }

  // Filled by the last ReadWriteRead. EXPECT_EQ builds its message only after the comparison has
  // failed, so the call among its arguments has run by then.
  std::string seen;
};

// The 31-line DOOR.SYS, as Telegard writes it.
Lines OriginalDoorSys() { return FirstLines(DoorSysFixture(), 31); }

// Lines as hosts write them that the writers put back in their own form.
Lines DoorSysInHostForm() {
  return With(DoorSysFixture(), {{3, "8N1"}, {6, " Y "}, {17, "05/14/91"}, {24, "5"}, {46, "32768"}});
}

TEST_F(ReadWriteReadTest, EveryTextFormatGivesTheSameRecordBack) {
  // 3540 seconds are 59 minutes, and five fewer make the 3240 expected back.
  const Lines kChain = WithLine(kChainTxt, 16, " 3540");  // whole minutes of seconds left
  const TextCase cases[] = {
      {"DOOR.SYS", "DOOR.SYS", ReadDoorSys, WriteDoorSys, DoorSysFixture(), "\r\n", kTimeAndLevel,
       {{15, "120"}, {19, "40"}}},
      {"DOOR.SYS as hosts write it, lines after line 52", "DOOR.SYS", ReadDoorSys, WriteDoorSys,
       Plus(DoorSysInHostForm(), {"", "host's own"}), "\n", kTimeAndLevel,
       {{6, "Y"}, {15, "120"}, {17, "05-14-91"}, {19, "40"}, {24, "0"}}},
      {"DOOR.SYS of the original 31 lines", "DOOR.SYS", ReadDoorSys, WriteDoorSys,
       OriginalDoorSys(), "\n", kTimeAndLevel, {{15, "120"}, {19, "40"}}},
      {"CALLINFO.BBS", "CALLINFO.BBS", ReadCallinfoBbs, WriteCallinfoBbs, kCallinfoBbs, "\r\n",
       kTimeAndLevel, {{4, "120"}, {5, "40"}}},
      {"CALLINFO.BBS of 33 lines, rate in full, lines after 36", "CALLINFO.BBS", ReadCallinfoBbs,
       WriteCallinfoBbs, WithLine(FirstLines(kCallinfoBbs, 33), 2, "2400"), "\n", kTimeAndLevel,
       {{2, "0"}, {4, "120"}, {5, "40"}}},
      {"CALLINFO.BBS, lines after line 36", "CALLINFO.BBS", ReadCallinfoBbs, WriteCallinfoBbs,
       Plus(kCallinfoBbs, {"x", ""}), "\r\n", kTimeAndLevel, {{4, "120"}, {5, "40"}}},
      {"CHAIN.TXT", "CHAIN.TXT", ReadChainTxt, WriteChainTxt, kChain, "\r\n", kTimeAndLevel,
       {{11, " 60"}, {16, " 3240"}}},
      {"CHAIN.TXT of 37 lines", "CHAIN.TXT", ReadChainTxt, WriteChainTxt,
       Plus(kChain, {"31", "32", "33", "34", "35", "36", "37"}), "\n", kTimeAndLevel,
       {{11, " 60"}, {16, " 3240"}}},
      {"CHAIN.TXT of 21 lines", "CHAIN.TXT", ReadChainTxt, WriteChainTxt, FirstLines(kChain, 21),
       "\r\n", kTimeAndLevel, {{11, " 60"}, {16, " 3240"}}},
      {"DORINFO1.DEF", "DORINFO1.DEF", ReadDorinfoDef, WriteDorinfoDef, kDorinfoDef, "\r\n",
       kTimeAndLevel, {{11, " 60"}, {12, " 40"}}},
      {"DORINFO1.DEF of 12 lines, the BBS name in blanks", "DORINFO1.DEF", ReadDorinfoDef,
       WriteDorinfoDef, WithLine(FirstLines(kDorinfoDef, 12), 1, " HEART OF GOLD "), "\n",
       {"timeLeftAtEntry", "securityLevel", "bbsName"}, {{1, "HEART OF GOLD"}, {11, " 60"}, {12, " 40"}}},
      {"DORINFO1.DEF, an empty line 13 and lines after it", "DORINFO1.DEF", ReadDorinfoDef,
       WriteDorinfoDef, Plus(WithLine(kDorinfoDef, 13, ""), {"more"}), "\r\n", kTimeAndLevel,
       {{11, " 60"}, {12, " 40"}}},
      {"SFDOORS.DAT, lines after line 32", "SFDOORS.DAT", ReadSfdoorsDat, WriteSfdoorsDat,
       Plus(kSfdoorsDat, {"33"}), "\r\n", kTimeAndLevel, {{7, "40"}, {11, "60"}}},
      {"DOOR32.SYS", "DOOR32.SYS", ReadDoor32Sys, WriteDoor32Sys,
       {"2", "0", "38400", "Reelix BBS", "27", "John Doe", "JD", "50", "45", "1", "2", "x"}, "\n",
       {"timeLeftAtEntry", "securityLevel", "door32Lines"}, {{8, "60"}, {9, "40"}}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.path, JoinLines(c.host, c.lineEnd));
    EXPECT_EQ(ReadWriteRead(c.path, c.reader, c.writer), c.recordChanges) << seen;
    // The expected line end does not depend on c.lineEnd: a file that came with LF alone goes back
    // with the same line ends as the others.
    EXPECT_EQ(ReadFile(c.path), JoinLines(With(c.host, c.linesBack)));
  }
}

TEST_F(ReadWriteReadTest, PcboardFormatsGiveTheSameRecordBack) {
  // The node is not rebuilt between the two runs, so the second starts from the time left that the
  // first one wrote to pcboard.sys.
  WritePcboardNode(directory);
  // The level lives in the users file, which the door does not write.
  EXPECT_EQ(ReadWriteRead("PCB/PCBOARD.SYS", ReadPcboardSys, WritePcboardSys),
            (std::set<std::string>{"timeLeftAtEntry", "pcboardSysRecord"}))
      << seen;

  // Messages read and left beyond 16 bits, as the host's 32-bit counters hold them.
  RecordBuilder usersSys = UsersSysFixture().Int32(250, 70000).Int32(254, -100000);
  WriteFile("pcb/users.sys", usersSys.bytes);
  EXPECT_EQ(ReadWriteRead("PCB/USERS.SYS", ReadUsersSys, WriteUsersSys),
            (std::set<std::string>{"timeLeftAtEntry", "securityLevel", "pcboardSysRecord", "usersSysRecord"}))
      << seen;
  // Bytes 250 to 257 are the last eight of the record, the two counters together. They are
  // compared in the file itself, so a counter narrowed to 16 bits on the way would show.
  EXPECT_EQ(ReadFile("pcb/users.sys").substr(250, 8), usersSys.bytes.substr(250, 8));
}

}  // namespace
}  // namespace lintel
