#include "dropfiles/door_sys.h"

#include <array>
#include <cctype>
#include <string>

#include "dropfiles/drop_file_lines.h"
#include "dropfiles/drop_file_readers.h"
#include "dropfiles/drop_file_text.h"
#include "dropfiles/text_reader_steps.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/basics/text_helpers.h"

namespace lintel {

namespace {

// The 52 lines, counted from 1, as the reader takes them and the writer
// puts them back.
enum DoorSysLine : size_t {
  kComPort = 1,
  kBaud = 2,
  kParity = 3,
  kNodeNumber = 4,
  kLockedRate = 5,
  kStatusLine = 6,
  kPrinter = 7,
  kPageBell = 8,
  kCallerAlarm = 9,
  kUserName = 10,
  kCity = 11,
  kHomePhone = 12,
  kDataPhone = 13,
  kPassword = 14,
  kSecurityLevel = 15,
  kTimesOn = 16,
  kLastCallDate = 17,
  kSecondsLeft = 18,
  kMinutesLeft = 19,
  kGraphics = 20,
  kPageLength = 21,
  kExpertMode = 22,
  kConferencesRegistered = 23,
  kConferenceLeft = 24,  // read, not used; written as "0"
  kExpirationDate = 25,
  kUserRecordNumber = 26,
  kDefaultProtocol = 27,
  kUploads = 28,
  kDownloads = 29,
  kDownloadKToday = 30,
  kDownloadKDailyLimit = 31,
  kBirthDate = 32,
  kMainDirectory = 33,
  kGenDirectory = 34,
  kSysopName = 35,
  kAlias = 36,
  kEventTime = 37,
  kErrorCorrecting = 38,
  kLine39 = 39,
  kNetwork = 40,
  kDefaultColor = 41,
  kTimeCredit = 42,
  kLastFileScanDate = 43,
  kLogonTime = 44,
  kLastCallTime = 45,
  kDailyFileLimit = 46,
  kFilesDownloadedToday = 47,
  kUploadKTotal = 48,
  kDownloadKTotal = 49,
  kComment = 50,
  kDoorsOpened = 51,
  kMessagesLeft = 52,
};

constexpr size_t kDoorSysLines = 52;
// The original layout, which some hosts still write: lines 1 to 31 alone.
constexpr size_t kOriginalDoorSysLines = 31;
constexpr int64_t kShortestDoorSys = 12;

// A flag line counts only as exactly "Y": a lower-case y is false.
bool Flag(const std::string& line) { return line == "Y"; }

// "COM1:" to "COM4:"; also without the colon, as one Linux host writes
// every remote call, so that its caller is never taken for the sysop at the
// local keyboard.
int16_t PortNumber(const std::string& line) {
  for (int16_t port = 1; port <= 4; ++port) {
    std::string name = "COM" + std::to_string(port);
    if (line == name || line == name + ":") return port;
  }
  return 0;
}

std::string FlagText(bool on) { return on ? "Y" : "N"; }

// Two digits, a separator, two digits, the same separator and two digits.
bool TwoDigitDate(const std::string& line) {
  auto digits = [&line](size_t at) { return std::isdigit(static_cast<unsigned char>(line[at])) &&
                                            std::isdigit(static_cast<unsigned char>(line[at + 1])); };
  return line.size() == 8 && digits(0) && digits(3) && digits(6) && line[2] == line[5] &&
         (line[2] == '/' || line[2] == '-' || line[2] == '.');
}

// A two-digit date becomes mm-dd-yy, whatever its separator; any other
// line (a four-digit year, a blank, a host's word for a first call) is
// kept as the host wrote it.
std::string LastCallDate(const std::string& line) {
  if (!TwoDigitDate(line)) return line;
  return line.substr(0, 2) + "-" + line.substr(3, 2) + "-" + line.substr(6, 2);
}

}  // namespace

void ReadDoorSys() {
  CallerRecord& r = callerRecord;
  r.dropFileKind = DropFileKind::DoorSys;
  if (FileLength(DropFileOpenPath()) < kShortestDoorSys) {
    EndOnShortDropFile("Error reading " + r.dropFilePath, 3, false);
  }
  std::array<std::string, kDoorSysLines + 1> line;  // line[1] to line[52]
  {
    TextFileReader file(DropFileOpenPath());
    for (size_t n = 1; n <= kOriginalDoorSysLines; ++n) line[n] = Trim(file.NextLine());
    // A file that ends at line 31 has the original layout; any longer one
    // holds all 52 lines, and the lines after them go back as they came.
    r.layoutLinesRead = file.AtEnd() ? kOriginalDoorSysLines : kDoorSysLines;
    for (size_t n = kOriginalDoorSysLines + 1; n <= r.layoutLinesRead; ++n) line[n] = Trim(file.NextLine());
    for (std::string after; file.ReadLine(after);) r.linesAfterLayout.push_back(after);
  }

  r.comPortText = line[kComPort];
  r.comPort = PortNumber(line[kComPort]);
  r.baudText = line[kBaud];
  // Any other port line (COM0: and COM0 are the hosts' own mark) is a local
  // call, whatever the rate line says.
  r.connectRate = r.comPort == 0 ? "LOCAL" : line[kBaud];
  r.parityText = line[kParity];
  r.nodeNumber = TextToInt16(line[kNodeNumber]);
  r.lockedRate = line[kLockedRate];
  r.statusLineOn = Flag(line[kStatusLine]);
  r.printerOn = Flag(line[kPrinter]);
  r.pageBellOn = Flag(line[kPageBell]);
  r.callerAlarmOn = Flag(line[kCallerAlarm]);
  r.userName = line[kUserName];
  r.city = line[kCity];
  r.homePhone = line[kHomePhone];
  r.dataPhone = line[kDataPhone];
  r.password = line[kPassword];
  r.securityLevel = TextToInt32(line[kSecurityLevel]);
  r.timesOn = TextToInt16(line[kTimesOn]);
  r.lastCallDate = LastCallDate(line[kLastCallDate]);
  r.doorSysSecondsLeftText = line[kSecondsLeft];
  r.timeLeftAtEntry = TextToInt16(line[kMinutesLeft]);
  r.graphicsText = line[kGraphics];
  r.ansiGraphics = line[kGraphics] == "GR";
  r.pageLength = CarriedInt16(kPageLength, line[kPageLength]);
  r.expertMode = line[kExpertMode];
  r.conferencesRegistered = line[kConferencesRegistered];
  r.expirationDate = line[kExpirationDate];
  r.userRecordNumber = TextToInt16(line[kUserRecordNumber]);
  r.callerIsSysop = r.userRecordNumber == 1 ? 1 : 0;
  r.defaultProtocol = line[kDefaultProtocol];
  r.uploads = TextToInt16(line[kUploads]);
  r.downloads = TextToInt16(line[kDownloads]);
  r.downloadKToday = CarriedDouble(kDownloadKToday, line[kDownloadKToday]);
  r.downloadKDailyLimit = CarriedDouble(kDownloadKDailyLimit, line[kDownloadKDailyLimit]);
  r.birthDate = line[kBirthDate];
  r.mainDirectory = line[kMainDirectory];
  r.genDirectory = line[kGenDirectory];
  r.sysopName = line[kSysopName];
  r.aliasName = line[kAlias];
  r.eventTimeText = line[kEventTime];
  r.errorCorrecting = Flag(line[kErrorCorrecting]);
  r.doorSysLine39 = line[kLine39];
  r.networkText = line[kNetwork];
  r.defaultColor = CarriedInt16(kDefaultColor, line[kDefaultColor]);
  r.timeCreditMinutes = CarriedInt16(kTimeCredit, line[kTimeCredit]);
  r.lastFileScanDate = line[kLastFileScanDate];
  r.logonTimeText = line[kLogonTime];  // "hh:mm"
  r.logonMinute = static_cast<int16_t>(TextToInt16(Mid(r.logonTimeText, 1, 2)) * 60 +
                                       TextToInt16(Right(r.logonTimeText, 2)));
  r.lastCallTimeText = line[kLastCallTime];
  r.dailyFileLimit = CarriedInt16(kDailyFileLimit, line[kDailyFileLimit]);
  r.filesDownloadedToday = CarriedInt16(kFilesDownloadedToday, line[kFilesDownloadedToday]);
  r.uploadKTotal = CarriedDouble(kUploadKTotal, line[kUploadKTotal]);
  r.downloadKTotal = CarriedDouble(kDownloadKTotal, line[kDownloadKTotal]);
  r.userComment = line[kComment];
  r.doorsOpened = CarriedInt16(kDoorsOpened, line[kDoorsOpened]);
  r.messagesLeft = CarriedInt16(kMessagesLeft, line[kMessagesLeft]);
  // The original layout has no logon time: the call began as the door started.
  if (r.layoutLinesRead == kOriginalDoorSysLines) SetLogonFromClock();
}

void WriteDoorSys() {
  const CallerRecord& r = callerRecord;
  std::array<std::string, kDoorSysLines + 1> line;  // line[1] to line[52]
  line[kComPort] = r.comPortText;
  line[kBaud] = r.baudText;
  line[kParity] = r.parityText;
  line[kNodeNumber] = NumberText(r.nodeNumber);
  line[kLockedRate] = r.lockedRate;
  line[kStatusLine] = FlagText(r.statusLineOn);
  line[kPrinter] = FlagText(r.printerOn);
  line[kPageBell] = FlagText(r.pageBellOn);
  line[kCallerAlarm] = FlagText(r.callerAlarmOn);
  line[kUserName] = r.userName;
  line[kCity] = r.city;
  line[kHomePhone] = r.homePhone;
  line[kDataPhone] = r.dataPhone;
  line[kPassword] = r.password;
  line[kSecurityLevel] = NumberText(r.securityLevel);
  line[kTimesOn] = NumberText(r.timesOn);
  line[kLastCallDate] = r.lastCallDate;
  line[kSecondsLeft] = r.doorSysSecondsLeftText;
  line[kMinutesLeft] = NumberText(r.timeLeftMinutes);
  line[kGraphics] = r.graphicsText;
  line[kPageLength] = CarriedNumberText(kPageLength, r.pageLength);
  line[kExpertMode] = r.expertMode;
  line[kConferencesRegistered] = r.conferencesRegistered;
  line[kConferenceLeft] = "0";
  line[kExpirationDate] = r.expirationDate;
  line[kUserRecordNumber] = NumberText(r.userRecordNumber);
  line[kDefaultProtocol] = r.defaultProtocol;
  line[kUploads] = NumberText(r.uploads);
  line[kDownloads] = NumberText(r.downloads);
  line[kDownloadKToday] = CarriedNumberText(kDownloadKToday, r.downloadKToday);
  line[kDownloadKDailyLimit] = CarriedNumberText(kDownloadKDailyLimit, r.downloadKDailyLimit);
  line[kBirthDate] = r.birthDate;
  line[kMainDirectory] = r.mainDirectory;
  line[kGenDirectory] = r.genDirectory;
  line[kSysopName] = r.sysopName;
  line[kAlias] = r.aliasName;
  line[kEventTime] = r.eventTimeText;
  line[kErrorCorrecting] = FlagText(r.errorCorrecting);
  line[kLine39] = r.doorSysLine39;
  line[kNetwork] = r.networkText;
  line[kDefaultColor] = CarriedNumberText(kDefaultColor, r.defaultColor);
  line[kTimeCredit] = CarriedNumberText(kTimeCredit, r.timeCreditMinutes);
  line[kLastFileScanDate] = r.lastFileScanDate;
  line[kLogonTime] = r.logonTimeText;
  line[kLastCallTime] = r.lastCallTimeText;
  line[kDailyFileLimit] = CarriedNumberText(kDailyFileLimit, r.dailyFileLimit);
  line[kFilesDownloadedToday] = CarriedNumberText(kFilesDownloadedToday, r.filesDownloadedToday);
  line[kUploadKTotal] = CarriedNumberText(kUploadKTotal, r.uploadKTotal);
  line[kDownloadKTotal] = CarriedNumberText(kDownloadKTotal, r.downloadKTotal);
  line[kComment] = r.userComment;
  line[kDoorsOpened] = CarriedNumberText(kDoorsOpened, r.doorsOpened);
  line[kMessagesLeft] = CarriedNumberText(kMessagesLeft, r.messagesLeft);
  WriteDropFileLines(DropFileOpenPath(), LinesBack(line, r.layoutLinesRead, r.linesAfterLayout));
}

}  // namespace lintel
