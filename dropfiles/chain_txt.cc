#include "dropfiles/chain_txt.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "dropfiles/drop_file_lines.h"
#include "dropfiles/drop_file_text.h"
#include "dropfiles/text_reader_steps.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/text_helpers.h"

namespace lintel {

namespace {

// The lines, counted from 1, as the reader takes them and the writer puts
// them back: 21 fixed lines, then an optional block of 9.
enum ChainLine : size_t {
  kUserRecordNumber = 1,
  kAlias = 2,
  kUserName = 3,
  kCallsign = 4,
  kAge = 5,
  kSex = 6,
  kGold = 7,
  kLastCallDate = 8,
  kScreenColumns = 9,
  kPageLength = 10,
  kSecurityLevel = 11,
  kCoSysop = 12,  // read, not used; written as " 0"
  kSysop = 13,
  kAnsi = 14,
  kRemote = 15,  // read, not used: local or remote follows from connectRate alone
  kSecondsLeft = 16,
  kGfilesDirectory = 17,
  kDataDirectory = 18,
  kLine19 = 19,
  kConnectRate = 20,
  kComPort = 21,
  kBbsName = 22,  // the optional block's first line
  kSysopName = 23,
  kLogonSecond = 24,
  kSecondsOn = 25,
  kUploadKTotal = 26,
  kUploads = 27,
  kDownloadKTotal = 28,
  kDownloads = 29,
  kParity = 30,
};

constexpr size_t kChainLines = 30;

// A line of seconds as whole minutes, the remainder dropped; minutes that do
// not fit a 16-bit field are an overflow like any other number.
int16_t MinutesOfSeconds(const std::string& line) {
  int32_t minutes = TextToInt32(line) / 60;
  if (minutes < std::numeric_limits<int16_t>::min() || minutes > std::numeric_limits<int16_t>::max()) {
    RaiseRunTimeError(kOverflow);
  }
  return static_cast<int16_t>(minutes);
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

void ReadChainTxt() {
  CallerRecord& r = callerRecord;
  r.dropFileKind = DropFileKind::ChainTxt;
  TextFileReader file(DropFileOpenPath());
  DropFileLines lines(file);

  r.userRecordNumber = TextToInt16(lines.Line(kUserRecordNumber));
  r.aliasName = lines.Line(kAlias);
  r.userName = Trim(lines.Line(kUserName));
  r.chainCallsign = lines.Line(kCallsign);
  r.chainAge = lines.Line(kAge);
  r.chainSex = lines.Line(kSex);
  r.chainGold = lines.Line(kGold);
  r.lastCallDate = Trim(lines.Line(kLastCallDate));
  r.screenColumns = lines.Line(kScreenColumns);
  r.pageLength = CarriedInt16(kPageLength, lines.Line(kPageLength));
  r.securityLevel = TextToInt32(lines.Line(kSecurityLevel));
  r.chainSysopText = lines.Line(kSysop);
  r.callerIsSysop = CarriedInt16(kSysop, r.chainSysopText);
  r.ansiGraphics = Contains(lines.Line(kAnsi), "1");
  r.timeLeftAtEntry = MinutesOfSeconds(lines.Line(kSecondsLeft));
  r.gfilesDirectory = lines.Line(kGfilesDirectory);
  r.dataDirectory = lines.Line(kDataDirectory);
  r.chainLine19 = lines.Line(kLine19);
  r.chainLine20 = lines.Line(kConnectRate);
  r.connectRate = Contains(r.chainLine20, "KB") ? "LOCAL" : Trim(r.chainLine20);
  r.comPortText = lines.Line(kComPort);
  r.comPort = TextToInt16(r.comPortText);

  // The optional block comes whole: once it starts, all of it must be there.
  r.layoutLinesRead = lines.Has(kBbsName) ? kChainLines : kComPort;
  if (r.layoutLinesRead == kChainLines) {
    r.bbsName = lines.Line(kBbsName);
    r.chainSysopText = lines.Line(kSysopName);
    r.logonSecond = CarriedInt32(kLogonSecond, lines.Line(kLogonSecond));
    r.minutesOn = MinutesOfSeconds(lines.Line(kSecondsOn));
    r.uploadKTotal = CarriedDouble(kUploadKTotal, lines.Line(kUploadKTotal));
    r.uploads = TextToInt16(lines.Line(kUploads));
    r.downloadKTotal = CarriedDouble(kDownloadKTotal, lines.Line(kDownloadKTotal));
    r.downloads = TextToInt16(lines.Line(kDownloads));
    r.parityText = lines.Line(kParity);
  }
  r.linesAfterLayout = lines.Rest();
  file.Close();
  r.statusLineOn = true;
  r.nodeNumber = 1;
  SetLogonFromClock();
}

void WriteChainTxt() {
  const CallerRecord& r = callerRecord;
  // Seconds in 32 bits: 600 minutes are 36000 seconds, beyond 16 bits.
  int32_t secondsLeft = int32_t{r.timeLeftMinutes} * 60;
  int32_t secondsOn = int32_t{r.minutesOn} * 60;
  std::array<std::string, kChainLines + 1> line;  // line[1] to line[30]
  line[kUserRecordNumber] = NumberWithBlank(r.userRecordNumber);
  line[kAlias] = r.aliasName;
  line[kUserName] = r.userName;
  line[kCallsign] = r.chainCallsign;
  line[kAge] = r.chainAge;
  line[kSex] = r.chainSex;
  line[kGold] = r.chainGold;
  line[kLastCallDate] = r.lastCallDate;
  line[kScreenColumns] = r.screenColumns;
  line[kPageLength] = CarriedNumberWithBlank(kPageLength, r.pageLength);
  line[kSecurityLevel] = NumberWithBlank(r.securityLevel);
  line[kCoSysop] = " 0";
  line[kSysop] = CarriedNumberWithBlank(kSysop, r.callerIsSysop);
  line[kAnsi] = r.ansiGraphics ? "1" : "0";
  line[kRemote] = r.localMode ? "0" : "1";
  line[kSecondsLeft] = NumberWithBlank(secondsLeft);
  line[kGfilesDirectory] = r.gfilesDirectory;
  line[kDataDirectory] = r.dataDirectory;
  line[kLine19] = r.chainLine19;
  line[kConnectRate] = r.chainLine20;
  line[kComPort] = NumberWithBlank(r.comPort);
  line[kBbsName] = r.bbsName;
  line[kSysopName] = r.chainSysopText;
  line[kLogonSecond] = CarriedNumberWithBlank(kLogonSecond, r.logonSecond);
  line[kSecondsOn] = NumberWithBlank(secondsOn);
  line[kUploadKTotal] = CarriedNumberWithBlank(kUploadKTotal, r.uploadKTotal);
  line[kUploads] = NumberWithBlank(r.uploads);
  line[kDownloadKTotal] = CarriedNumberWithBlank(kDownloadKTotal, r.downloadKTotal);
  line[kDownloads] = NumberWithBlank(r.downloads);
  line[kParity] = r.parityText;
  // A file without the optional block goes back without it.
  WriteDropFileLines(DropFileOpenPath(), LinesBack(line, r.layoutLinesRead, r.linesAfterLayout));
}

}  // namespace lintel
