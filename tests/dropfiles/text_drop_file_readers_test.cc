/*
 * Feeds whole drop files of four text formats to their readers and checks the caller record that
 * comes out. A test swaps or cuts lines of a complete file, joins them, and Read puts the text on
 * the fake platform and calls the reader. The readers take no arguments and return nothing: the
 * path goes in and the fields come out through the global callerRecord. Where a format lacks a
 * logon time or date, the fake clock supplies it and has to be set before the read. Bad input
 * shows up as a RunTimeError with a code, or as ProgramEnd for some very short files.
 */
#include <gtest/gtest.h>

#include "dropfiles/callinfo_bbs.h"
#include "dropfiles/chain_txt.h"
#include "dropfiles/dorinfo_def.h"
#include "dropfiles/drop_file_readers.h"
#include "dropfiles/sfdoors_dat.h"
#include "dropfiles/text_drop_file_fixtures.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/run_time_error.h"
#include "platform/machine/services.h"
#include "platform/terminal/screen_model.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class TextDropFileReadersTest : public FakePlatformTest {
 protected:
  // Writes the drop file under name, as the start-up names it, and reads it.
  void Read(const std::string& name, DropFileReader reader, const std::string& contents) {
    // A fresh record for each read: the tests loop over cases, and a field left from the case
    // before would hide a reader that fails to set it.
    callerRecord = CallerRecord{};
    // The path has to follow the reset, which would wipe it, and precede the reader, which looks
    // for the file there.
    callerRecord.dropFilePath = name;
    WriteFile(name, contents);
    reader();
  }
  void ReadCallinfo(const Lines& lines) { Read("CALLINFO.BBS", ReadCallinfoBbs, JoinLines(lines)); }
  void ReadChain(const Lines& lines) { Read("CHAIN.TXT", ReadChainTxt, JoinLines(lines)); }
  void ReadDorinfo(const Lines& lines) { Read("DORINFO1.DEF", ReadDorinfoDef, JoinLines(lines)); }
  void ReadSfdoors(const Lines& lines) { Read("SFDOORS.DAT", ReadSfdoorsDat, JoinLines(lines)); }
};

struct LineEnds {
  const char* name;
  const char* end;
  bool finalEnd;
};
const LineEnds kLineEnds[] = {
    {"CR LF", "\r\n", true}, {"LF", "\n", true}, {"LF, no final end", "\n", false},
    {"CR LF, no final end", "\r\n", false}};

// CALLINFO.BBS

TEST_F(TextDropFileReadersTest, CallinfoFieldsWhateverTheLineEnds) {
  for (const LineEnds& e : kLineEnds) {
    SCOPED_TRACE(e.name);
    Read("CALLINFO.BBS", ReadCallinfoBbs, JoinLines(kCallinfoBbs, e.end, e.finalEnd));
    const CallerRecord& r = callerRecord;
    EXPECT_EQ(r.dropFileKind, DropFileKind::CallinfoBbs);
    EXPECT_EQ(r.userName, "JOHN DOE");
    EXPECT_EQ(r.connectRate, "9600");
    EXPECT_EQ(r.securityLevel, 110);
    EXPECT_EQ(r.timeLeftAtEntry, 45);
    EXPECT_TRUE(r.ansiGraphics);
    EXPECT_EQ(r.userRecordNumber, 27);
    EXPECT_EQ(r.callerIsSysop, 0);
    EXPECT_EQ(r.callinfoLogonTimeText, "09:05 03/15/94");
    EXPECT_EQ(r.logonTimeText, "09:05");
    EXPECT_EQ(r.logonMinute, 545);
    EXPECT_DOUBLE_EQ(r.downloadKToday, 250.5);
    EXPECT_EQ(r.lastCallDate, "12-31-91");
    EXPECT_EQ(r.callinfoLastDateText, "12/31/91");
    EXPECT_EQ(r.timesOn, 123);
    EXPECT_EQ(r.comPort, 2);
    EXPECT_EQ(r.lockedRate, "38400");
    EXPECT_TRUE(r.errorCorrecting);
    EXPECT_EQ(r.nodeNumber, 3);
    EXPECT_EQ(r.callinfoLine36, "END");
    EXPECT_TRUE(r.statusLineOn);
  }
}

TEST_F(TextDropFileReadersTest, CallinfoRateCodesPortNamesAndLocalMark) {
  struct {
    size_t line;
    const char* text;
    const char* connectRate;
    int16_t comPort;
  } cases[] = {
      {2, "5", "LOCAL", 2},      {2, "4", "19200", 2},     {2, "0", "2400", 2},
      {2, "2400", "2400", 2},    {2, "0 ", "0 ", 2},       {28, "  local ", "LOCAL", 2},
      {29, "COM3", "9600", 3},   {29, "COM3:", "9600", 3}, {29, "COM5", "LOCAL", 0},
      {29, "COM2 ", "LOCAL", 0}, {29, "COM0", "LOCAL", 0},   {29, "0", "LOCAL", 0},
      // The bare port number, as a Linux host writes a remote call.
      {29, "1", "9600", 1},      {29, "4", "9600", 4},     {29, "5", "LOCAL", 0},
      {29, "1 ", "LOCAL", 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " '" + c.text + "'");
    ReadCallinfo(WithLine(kCallinfoBbs, c.line, c.text));
    EXPECT_EQ(callerRecord.connectRate, c.connectRate);
    EXPECT_EQ(callerRecord.comPort, c.comPort);
  }
}

TEST_F(TextDropFileReadersTest, CallinfoColourModeIsExactlyColor) {
  for (const char* text : {"MONO", "color", " COLOR "}) {
    SCOPED_TRACE(text);
    ReadCallinfo(WithLine(kCallinfoBbs, 6, text));
    // Blanks around the word are trimmed but its letter case counts, so of the three only the
    // padded COLOR turns graphics on.
    EXPECT_EQ(callerRecord.ansiGraphics, std::string(text) == " COLOR ");
  }
}

TEST_F(TextDropFileReadersTest, CallinfoErrorCorrectionNeedsALineAfterTheConnection) {
  struct {
    size_t lines;
    const char* connection;
    bool errorCorrecting;
  } cases[] = {{36, "14400/ARQ/V32/MNP", true}, {34, "14400/ARQ/V32/MNP", true},
               {33, "14400/ARQ/V32/MNP", false}, {36, "14400/arq/v32/mnp", false},
               {36, "14400", false}};
  // 34 lines are enough for error correction; at 33 the connection text is there, yet nothing
  // follows it, so the flag stays false. A protocol mark in small letters does not count.
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, " + c.connection);
    ReadCallinfo(FirstLines(WithLine(kCallinfoBbs, 33, c.connection), c.lines));
    EXPECT_EQ(callerRecord.errorCorrecting, c.errorCorrecting);
    EXPECT_EQ(callerRecord.callinfoConnectText, c.connection);
  }
}

TEST_F(TextDropFileReadersTest, CallinfoOfThirtyLinesKeepsTheOptionalDefaults) {
  // Thirty lines are the least the reader takes; 29 end in an error. The lines for the locked
  // rate, the connection and the node are cut off here, so the node is 1 and not the fixture's 3.
  ReadCallinfo(FirstLines(kCallinfoBbs, 30));
  EXPECT_EQ(callerRecord.nodeNumber, 1);
  EXPECT_EQ(callerRecord.lockedRate, "");
  EXPECT_FALSE(callerRecord.errorCorrecting);
  EXPECT_EQ(callerRecord.birthDate, "04/01/60");
}

TEST_F(TextDropFileReadersTest, CallinfoSysopIsUserRecordOne) {
  ReadCallinfo(WithLine(kCallinfoBbs, 8, "1"));
  EXPECT_EQ(callerRecord.callerIsSysop, 1);
}

// CHAIN.TXT

TEST_F(TextDropFileReadersTest, ChainFieldsAndTheLogonFromTheClock) {
  clock.Set(14, 7, 30);
  for (const LineEnds& e : kLineEnds) {
    SCOPED_TRACE(e.name);
    Read("CHAIN.TXT", ReadChainTxt, JoinLines(WithLine(kChainTxt, 3, "  John Doe "), e.end, e.finalEnd));
    const CallerRecord& r = callerRecord;
    EXPECT_EQ(r.dropFileKind, DropFileKind::ChainTxt);
    EXPECT_EQ(r.userRecordNumber, 5);
    EXPECT_EQ(r.userName, "John Doe");
    EXPECT_EQ(r.lastCallDate, "03/14/94");
    EXPECT_EQ(r.pageLength, 24);
    EXPECT_EQ(r.securityLevel, 50);
    EXPECT_TRUE(r.ansiGraphics);
    EXPECT_EQ(r.timeLeftAtEntry, 59);
    EXPECT_EQ(r.connectRate, "14400");
    EXPECT_EQ(r.comPort, 2);
    EXPECT_EQ(r.bbsName, "Heart of Gold");
    EXPECT_EQ(r.chainSysopText, "Ford Prefect");
    EXPECT_EQ(r.logonSecond, 43200);
    EXPECT_EQ(r.minutesOn, 10);
    EXPECT_DOUBLE_EQ(r.downloadKTotal, 5000.5);
    EXPECT_EQ(r.downloads, 31);
    EXPECT_EQ(r.parityText, "8N1");
    EXPECT_EQ(r.nodeNumber, 1);
    EXPECT_TRUE(r.statusLineOn);
    EXPECT_EQ(r.logonTimeText, "14:07");
    EXPECT_EQ(r.logonMinute, 14 * 60 + 7);
  }
}

TEST_F(TextDropFileReadersTest, ChainSecondsLeftInWholeMinutes) {
  struct {
    const char* seconds;
    int16_t minutes;
  } cases[] = {{"3599", 59}, {"60", 1}, {"59", 0}, {" 36000", 600}};
  // Part minutes are dropped, so 59 seconds read as 0. 36000 is past the 16-bit limit of 32767, so
  // the seconds need a wider number before the division brings them to 600.
  for (auto c : cases) {
    SCOPED_TRACE(c.seconds);
    ReadChain(WithLine(kChainTxt, 16, c.seconds));
    EXPECT_EQ(callerRecord.timeLeftAtEntry, c.minutes);
  }
}

TEST_F(TextDropFileReadersTest, ChainRateAnsiAndPortLines) {
  struct {
    size_t line;
    const char* text;
    const char* connectRate;
    bool ansi;
    int16_t comPort;
  } cases[] = {
      {20, "2400", "2400", true, 2},    {20, " 9600 ", "9600", true, 2},
      {20, "KB", "LOCAL", true, 2},     {20, "LOCAL KB", "LOCAL", true, 2},
      {14, "0", "14400", false, 2},     {14, "", "14400", false, 2},
      {21, "COM1", "14400", true, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " '" + c.text + "'");
    ReadChain(WithLine(kChainTxt, c.line, c.text));
    EXPECT_EQ(callerRecord.connectRate, c.connectRate);
    EXPECT_EQ(callerRecord.ansiGraphics, c.ansi);
    EXPECT_EQ(callerRecord.comPort, c.comPort);
  }
}

TEST_F(TextDropFileReadersTest, ChainOfTwentyOneLinesLeavesTheBlockAtItsDefaults) {
  ReadChain(FirstLines(kChainTxt, 21));
  EXPECT_EQ(callerRecord.bbsName, "");
  EXPECT_EQ(callerRecord.chainSysopText, " 0");
  EXPECT_EQ(callerRecord.logonSecond, 0);
  EXPECT_EQ(callerRecord.uploads, 0);
  EXPECT_EQ(callerRecord.downloads, 0);
  EXPECT_EQ(callerRecord.parityText, "");
}

// DORINFOx.DEF

TEST_F(TextDropFileReadersTest, DorinfoFieldsAndTheValuesItLacks) {
  clock.Set(9, 41, 12);
  for (const LineEnds& e : kLineEnds) {
    SCOPED_TRACE(e.name);
    Read("DORINFO1.DEF", ReadDorinfoDef, JoinLines(kDorinfoDef, e.end, e.finalEnd));
    const CallerRecord& r = callerRecord;
    EXPECT_EQ(r.dropFileKind, DropFileKind::DorinfoDef);
    EXPECT_EQ(r.bbsName, "HEART OF GOLD");
    EXPECT_EQ(r.connectRate, "2400");
    EXPECT_EQ(r.lockedRate, "2400");
    EXPECT_EQ(r.comPort, 1);
    EXPECT_EQ(r.callerIsSysop, 0);
    EXPECT_EQ(r.userName, "JOHN DOE");
    EXPECT_TRUE(r.ansiGraphics);
    EXPECT_EQ(r.securityLevel, 50);
    EXPECT_EQ(r.timeLeftAtEntry, 45);
    EXPECT_EQ(r.dorinfoLine13, "-1");
    EXPECT_EQ(r.nodeNumber, 1);
    EXPECT_TRUE(r.statusLineOn);
    EXPECT_EQ(r.logonTimeText, "09:41");
    EXPECT_EQ(r.logonMinute, 581);
    EXPECT_EQ(r.timesOn, 1);
    EXPECT_EQ(r.lastCallDate, "01-01-80");
  }
}

TEST_F(TextDropFileReadersTest, DorinfoNodeIsTheDigitOfTheFileName) {
  struct {
    // The digit before the extension is the node, also with a directory in front. A 0 or a missing
    // digit gives node 1.
    const char* path;
    int16_t node;
  } cases[] = {{"DORINFO3.DEF", 3}, {"DORINFO0.DEF", 1}, {"DORINFO.DEF", 1}, {"./DORINFO7.DEF", 7}};
  for (auto c : cases) {
    SCOPED_TRACE(c.path);
    Read(c.path, ReadDorinfoDef, JoinLines(kDorinfoDef));
    EXPECT_EQ(callerRecord.nodeNumber, c.node);
  }
}

TEST_F(TextDropFileReadersTest, DorinfoPortAndRateLines) {
  struct {
    const char* port;
    // A rate needs the text after it: 38400 by itself gives an empty rate. The 0 of "0 BAUD,N,8,1"
    // stays 0 and does not mean a local call, as it would in SFDOORS.DAT.
    const char* rate;
    const char* connectRate;
    int16_t comPort;
    int16_t sysop;
  } cases[] = {
      {"COM0", "2400 BAUD,N,8,1", "LOCAL", 1, 1}, {"COM1", "0 BAUD,N,8,1", "0", 1, 0},
      {"COM3", "19200 BAUD,N,8,1", "19200", 3, 0}, {"COM9", "2400 BAUD,N,8,1", "2400", 1, 0},
      {"COM2", "38400", "", 2, 0},                 {"COM0", "38400", "LOCAL", 1, 1},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::string(c.port) + " / " + c.rate);
    ReadDorinfo(WithLine(WithLine(kDorinfoDef, 4, c.port), 5, c.rate));
    EXPECT_EQ(callerRecord.connectRate, c.connectRate);
    EXPECT_EQ(callerRecord.lockedRate, c.connectRate);
    EXPECT_EQ(callerRecord.comPort, c.comPort);
    EXPECT_EQ(callerRecord.callerIsSysop, c.sysop);
    EXPECT_EQ(callerRecord.dorinfoBaudText, c.rate);
  }
}

TEST_F(TextDropFileReadersTest, DorinfoGraphicsOffOnlyForZero) {
  struct {
    const char* text;
    bool ansi;
  } cases[] = {{"1", true}, {"2", true}, {"0", false}, {"  0", false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.text);
    ReadDorinfo(WithLine(kDorinfoDef, 10, c.text));
    EXPECT_EQ(callerRecord.ansiGraphics, c.ansi);
  }
}

TEST_F(TextDropFileReadersTest, DorinfoOfTwelveLinesHasNoLine13) {
  ReadDorinfo(FirstLines(kDorinfoDef, 12));
  EXPECT_EQ(callerRecord.dorinfoLine13, "");
  EXPECT_EQ(callerRecord.timeLeftAtEntry, 45);
}

// SFDOORS.DAT

TEST_F(TextDropFileReadersTest, SfdoorsFieldsAndTheValuesItLacks) {
  // The date matters as well as the time: the format has no last-call line, so 12-31-91 below
  // comes from the clock.
  clock.Set(16, 20, 0, 1991, 12, 31);
  for (const LineEnds& e : kLineEnds) {
    SCOPED_TRACE(e.name);
    Lines lines = WithLine(WithLine(kSfdoorsDat, 2, " John Doe "), 10, " true ");
    Read("SFDOORS.DAT", ReadSfdoorsDat, JoinLines(lines, e.end, e.finalEnd));
    const CallerRecord& r = callerRecord;
    EXPECT_EQ(r.dropFileKind, DropFileKind::SfdoorsDat);
    EXPECT_EQ(r.userRecordNumber, 27);
    EXPECT_EQ(r.userName, "John Doe");
    EXPECT_EQ(r.connectRate, "2400");
    EXPECT_EQ(r.comPort, 2);
    EXPECT_EQ(r.timeLeftAtEntry, 45);
    EXPECT_TRUE(r.ansiGraphics);
    EXPECT_TRUE(r.ansiConfirmed);
    EXPECT_EQ(r.securityLevel, 50);
    EXPECT_EQ(r.dailyTimeLimit, 60);
    EXPECT_EQ(r.logonSecond, 32700);
    EXPECT_EQ(r.logonTimeText, "9:5");
    EXPECT_EQ(r.logonMinute, 16 * 60 + 20);
    EXPECT_TRUE(r.errorCorrecting);
    EXPECT_EQ(r.nodeNumber, 2);
    EXPECT_DOUBLE_EQ(r.uploadKTotal, 1200);
    EXPECT_EQ(r.city, "SPRINGFIELD, IL");
    EXPECT_EQ(r.lastCallDate, "12-31-91");
    EXPECT_EQ(r.timesOn, 1);
    EXPECT_TRUE(r.statusLineOn);
  }
}

TEST_F(TextDropFileReadersTest, SfdoorsRateAnsiAndErrorCorrectionMarks) {
  struct {
    size_t line;
    const char* text;
    const char* connectRate;
    bool ansi;
    bool errorCorrecting;
  } cases[] = {
      {5, "0", "LOCAL", true, true},   {5, "N/A", "LOCAL", true, true},
      {5, "2400", "2400", true, true}, {10, "FALSE", "2400", false, true},
      {21, "TRUE ", "2400", true, false}, {21, "true", "2400", true, true},
      {21, "FALSE", "2400", true, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " '" + c.text + "'");
    ReadSfdoors(WithLine(kSfdoorsDat, c.line, c.text));
    EXPECT_EQ(callerRecord.connectRate, c.connectRate);
    EXPECT_EQ(callerRecord.ansiGraphics, c.ansi);
    EXPECT_EQ(callerRecord.ansiConfirmed, c.ansi);
    EXPECT_EQ(callerRecord.errorCorrecting, c.errorCorrecting);
  }
}

// Failures shared by the formats

struct Failure {
  const char* name;
  DropFileReader reader;
  std::string contents;
  int16_t code;
};

TEST_F(TextDropFileReadersTest, TooFewLinesOrANumberThatDoesNotFitIsARunTimeError) {
  // The least each format takes is 30, 21, 12 and 32 lines, and most short files here stop one
  // line before that. The overflow limits differ: 40000 and 32768 pass 16 bits, 3000000000 passes
  // 32 bits, and 2000000 seconds fit 32 bits but make 33333 minutes, past 32767.
  const Failure cases[] = {
      {"CALLINFO.BBS", ReadCallinfoBbs, JoinLines(FirstLines(kCallinfoBbs, 29)), kInputPastEnd},
      {"CALLINFO.BBS", ReadCallinfoBbs, JoinLines(WithLine(kCallinfoBbs, 5, "40000")), kOverflow},
      {"CHAIN.TXT", ReadChainTxt, JoinLines(FirstLines(kChainTxt, 20)), kInputPastEnd},
      {"CHAIN.TXT", ReadChainTxt, JoinLines(FirstLines(kChainTxt, 25)), kInputPastEnd},
      {"CHAIN.TXT", ReadChainTxt, JoinLines(WithLine(kChainTxt, 16, "2000000")), kOverflow},
      {"CHAIN.TXT", ReadChainTxt, JoinLines(WithLine(kChainTxt, 1, "40000")), kOverflow},
      {"SFDOORS.DAT", ReadSfdoorsDat, JoinLines(WithLine(kSfdoorsDat, 11, "3000000000")), kOverflow},
      {"DORINFO1.DEF", ReadDorinfoDef, JoinLines(WithLine(kDorinfoDef, 12, "32768")), kOverflow},
      {"DORINFO1.DEF", ReadDorinfoDef, JoinLines(FirstLines(kDorinfoDef, 11)), kInputPastEnd},
      {"SFDOORS.DAT", ReadSfdoorsDat, JoinLines(FirstLines(kSfdoorsDat, 31)), kInputPastEnd},
      {"SFDOORS.DAT", ReadSfdoorsDat, "", kInputPastEnd},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.code));
    try {
      Read(c.name, c.reader, c.contents);
      // Reached when the reader returns normally; without it a missing error would let the case
      // pass.
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code, c.code);
    }
  }
}

TEST_F(TextDropFileReadersTest, AMissingFileIsFileNotFound) {
  for (DropFileReader reader : {ReadCallinfoBbs, ReadChainTxt, ReadDorinfoDef, ReadSfdoorsDat}) {
    // Read is not used here because it would create the file. One name suits all four readers, as
    // they open the path the record holds.
    callerRecord.dropFilePath = "NOWHERE.TXT";
    try {
      reader();
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code, kFileNotFound);
    }
  }
}

TEST_F(TextDropFileReadersTest, AShortFileEndsTheDoorWithARedMessage) {
  struct {
    const char* name;
    DropFileReader reader;
  } cases[] = {{"CALLINFO.BBS", ReadCallinfoBbs}, {"DORINFO2.DEF", ReadDorinfoDef}};
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    LocalScreen() = ScreenModel{};
    console.bells = 0;
    // Two lines are far below what either format needs. The reader then reports the trouble itself
    // and ends the program, where a file one line short raises RunTimeError instead.
    EXPECT_THROW(Read(c.name, c.reader, "JOHN\r\nDOE\r\n"), ProgramEnd);
    EXPECT_EQ(LocalScreen().RowText(1).substr(0, 26), "Error reading " + std::string(c.name));
    EXPECT_EQ(LocalScreen().At(1, 1).attr, 12) << "bright red on black";
    EXPECT_EQ(console.bells, 1);
    // The message is for the local screen; nothing goes down the line to the caller.
    EXPECT_EQ(serial.sent, "");
  }
}

}  // namespace
}  // namespace lintel
