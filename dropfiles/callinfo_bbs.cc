#include "dropfiles/callinfo_bbs.h"

#include <algorithm>
#include <array>
#include <string>

#include "dropfiles/drop_file_lines.h"
#include "dropfiles/drop_file_text.h"
#include "dropfiles/text_reader_steps.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/basics/text_helpers.h"

namespace lintel {

namespace {

// The 30 fixed lines and six optional ones, counted from 1, as the reader
// takes them and the writer puts them back.
enum CallinfoLine : size_t {
  kUserName = 1,
  kRateCode = 2,
  kCity = 3,
  kSecurityLevel = 4,
  kMinutesLeft = 5,
  kGraphics = 6,
  kPassword = 7,
  kUserRecordNumber = 8,
  kMinutesOn = 9,
  kLine10 = 10,
  kLogonTime = 11,
  kConferencesRegistered = 12,
  kFilesDownloadedToday = 13,
  kDownloadKDailyLimit = 14,
  kDownloadKToday = 15,
  kLine16 = 16,
  kHomePhone = 17,
  kLastCallDate = 18,
  kExpertMode = 19,
  kDefaultProtocol = 20,
  kLastFileScanDate = 21,
  kTimesOn = 22,
  kPageLength = 23,
  kLine24 = 24,
  kUploads = 25,
  kDownloads = 26,
  kLine27 = 27,
  kLocalMark = 28,
  kComPort = 29,
  kBirthDate = 30,
  kLockedRate = 31,  // 31 to 36 optional
  kLine32 = 32,
  kConnection = 33,
  kLine34 = 34,
  kNodeNumber = 35,
  kLine36 = 36,
};

constexpr size_t kCallinfoLines = 36;

// Line 2 holds a one-digit code for the common rates, the index here; any
// other text is the rate itself.
constexpr const char* kRateCodes[] = {"2400", "300", "1200", "9600", "19200", "LOCAL"};

std::string RateForCode(const std::string& line) {
  if (line.size() == 1 && line[0] >= '0' && line[0] <= '5') return kRateCodes[line[0] - '0'];
  return line;
}

// 1 to 4 for "COMn" or "COMn:", and for the bare number that one Linux host
// writes for every remote call, so that its caller is never taken for the
// sysop at the local keyboard; 0 for anything else.
int16_t PortForName(const std::string& line) {
  for (int16_t port = 1; port <= 4; ++port) {
    std::string number = std::to_string(port);
    if (line == "COM" + number || line == "COM" + number + ":" || line == number) return port;
  }
  return 0;
}

// A rate without a code goes back as is.
std::string CodeForRate(const std::string& rate) {
  for (int code = 0; code < 6; ++code) {
    if (rate == kRateCodes[code]) return std::to_string(code);
  }
  return rate;
}

}  // namespace

void ReadCallinfoBbs() {
  CallerRecord& r = callerRecord;
  r.dropFileKind = DropFileKind::CallinfoBbs;
  TextFileReader file(DropFileOpenPath());
  EndIfShorterThan12Bytes(file);
  DropFileLines lines(file);

  r.userName = lines.Line(kUserName);
  r.connectRate = RateForCode(lines.Line(kRateCode));
  r.city = lines.Line(kCity);
  r.securityLevel = TextToInt32(lines.Line(kSecurityLevel));
  r.timeLeftAtEntry = TextToInt16(lines.Line(kMinutesLeft));
  r.graphicsText = lines.Line(kGraphics);
  r.ansiGraphics = Trim(r.graphicsText) == "COLOR";
  r.password = lines.Line(kPassword);
  r.userRecordNumber = TextToInt16(lines.Line(kUserRecordNumber));
  r.callerIsSysop = r.userRecordNumber == 1 ? 1 : 0;
  r.minutesOn = TextToInt16(lines.Line(kMinutesOn));
  r.callinfoLine10 = lines.Line(kLine10);
  r.callinfoLogonTimeText = lines.Line(kLogonTime);
  r.logonTimeText = Trim(r.callinfoLogonTimeText.substr(0, 5));
  r.logonMinute = static_cast<int16_t>(TextToInt16(r.logonTimeText.substr(0, 2)) * 60 +
                                       TextToInt16(Right(r.logonTimeText, 2)));
  r.conferencesRegistered = lines.Line(kConferencesRegistered);
  r.filesDownloadedToday = CarriedInt16(kFilesDownloadedToday, lines.Line(kFilesDownloadedToday));
  r.downloadKDailyLimit = CarriedDouble(kDownloadKDailyLimit, lines.Line(kDownloadKDailyLimit));
  r.downloadKToday = CarriedDouble(kDownloadKToday, lines.Line(kDownloadKToday));
  r.callinfoLine16 = CarriedDouble(kLine16, lines.Line(kLine16));
  r.homePhone = lines.Line(kHomePhone);
  r.callinfoLastDateText = lines.Line(kLastCallDate);
  r.lastCallDate = r.callinfoLastDateText.substr(0, 8);
  std::replace(r.lastCallDate.begin(), r.lastCallDate.end(), '/', '-');
  r.expertMode = lines.Line(kExpertMode);
  r.defaultProtocol = lines.Line(kDefaultProtocol);
  r.lastFileScanDate = lines.Line(kLastFileScanDate);
  r.timesOn = TextToInt16(lines.Line(kTimesOn));
  r.pageLength = CarriedInt16(kPageLength, lines.Line(kPageLength));
  r.callinfoLine24 = lines.Line(kLine24);
  r.uploads = TextToInt16(lines.Line(kUploads));
  r.downloads = TextToInt16(lines.Line(kDownloads));
  r.callinfoLine27 = lines.Line(kLine27);
  r.callinfoLocalText = lines.Line(kLocalMark);
  if (UpperCase(Trim(r.callinfoLocalText)) == "LOCAL") r.connectRate = "LOCAL";
  r.comPortText = lines.Line(kComPort);
  r.comPort = PortForName(r.comPortText);
  if (r.comPort == 0) r.connectRate = "LOCAL";
  r.birthDate = lines.Line(kBirthDate);

  // The file may end after any line from the last fixed one on.
  r.layoutLinesRead = kBirthDate;
  while (r.layoutLinesRead < kCallinfoLines && lines.Has(r.layoutLinesRead + 1)) ++r.layoutLinesRead;
  auto optional = [&](size_t n) { return n <= r.layoutLinesRead ? lines.Line(n) : std::string(); };
  r.lockedRate = optional(kLockedRate);
  r.callinfoLine32 = optional(kLine32);
  r.callinfoConnectText = optional(kConnection);
  // The connection line counts only when another line follows it.
  r.errorCorrecting = r.layoutLinesRead >= kLine34 && r.callinfoConnectText.find("MNP") != std::string::npos;
  r.callinfoLine34 = optional(kLine34);
  r.nodeNumber = r.layoutLinesRead >= kNodeNumber ? TextToInt16(lines.Line(kNodeNumber)) : 1;
  r.callinfoLine36 = optional(kLine36);
  r.linesAfterLayout = lines.Rest();
  file.Close();
  r.statusLineOn = true;
}

void WriteCallinfoBbs() {
  const CallerRecord& r = callerRecord;
  std::array<std::string, kCallinfoLines + 1> line;  // line[1] to line[36]
  line[kUserName] = r.userName;
  line[kRateCode] = CodeForRate(r.connectRate);
  line[kCity] = r.city;
  line[kSecurityLevel] = NumberText(r.securityLevel);
  line[kMinutesLeft] = NumberText(r.timeLeftMinutes);
  line[kGraphics] = r.graphicsText;
  line[kPassword] = r.password;
  line[kUserRecordNumber] = NumberText(r.userRecordNumber);
  line[kMinutesOn] = NumberText(r.minutesOn);
  line[kLine10] = r.callinfoLine10;
  line[kLogonTime] = r.callinfoLogonTimeText;
  line[kConferencesRegistered] = r.conferencesRegistered;
  line[kFilesDownloadedToday] = CarriedNumberText(kFilesDownloadedToday, r.filesDownloadedToday);
  line[kDownloadKDailyLimit] = CarriedNumberText(kDownloadKDailyLimit, r.downloadKDailyLimit);
  line[kDownloadKToday] = CarriedNumberText(kDownloadKToday, r.downloadKToday);
  line[kLine16] = CarriedNumberText(kLine16, r.callinfoLine16);
  line[kHomePhone] = r.homePhone;
  line[kLastCallDate] = r.callinfoLastDateText;
  line[kExpertMode] = r.expertMode;
  line[kDefaultProtocol] = r.defaultProtocol;
  line[kLastFileScanDate] = r.lastFileScanDate;
  line[kTimesOn] = NumberText(r.timesOn);
  line[kPageLength] = CarriedNumberText(kPageLength, r.pageLength);
  line[kLine24] = r.callinfoLine24;
  line[kUploads] = NumberText(r.uploads);
  line[kDownloads] = NumberText(r.downloads);
  line[kLine27] = r.callinfoLine27;
  line[kLocalMark] = r.callinfoLocalText;
  line[kComPort] = r.comPortText;
  line[kBirthDate] = r.birthDate;
  line[kLockedRate] = r.lockedRate;
  line[kLine32] = r.callinfoLine32;
  line[kConnection] = r.callinfoConnectText;
  line[kLine34] = r.callinfoLine34;
  line[kNodeNumber] = NumberText(r.nodeNumber);
  line[kLine36] = r.callinfoLine36;
  // As many optional lines as the host wrote: a line 34 added to a file
  // that had none would make its line 33 count on the next read.
  WriteDropFileLines(DropFileOpenPath(), LinesBack(line, r.layoutLinesRead, r.linesAfterLayout));
}

}  // namespace lintel
