#include "dropfiles/pcboard_sys.h"

#include <limits>

#include "dropfiles/binary_fields.h"
#include "dropfiles/drop_file_readers.h"
#include "dropfiles/pcboard_files.h"
#include "dropfiles/pcboard_layout.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/basics/nearest_integer.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/text_helpers.h"
#include "platform/machine/services.h"

namespace lintel {

namespace {

constexpr int16_t kBadRecordNumber = 63;

// Which of the two files describes the caller; in USERS.SYS mode the name,
// password and account fields come from USERS.SYS, not from PCBOARD.SYS and
// the users file.
enum class Mode { PcboardSys, UsersSys };

bool Flag(const std::string& record, TextField field) { return GetText(record, field) == "-1"; }

std::string TrimmedText(const std::string& record, TextField field) {
  return Trim(GetText(record, field));
}

// Record 1 of PCBOARD.SYS, or the door's end with shortMessage when the file
// does not hold it; an empty connect rate ends the door without a word.
void ReadPcboardSysRecord(const std::string& path, const std::string& shortMessage,
                          double seconds) {
  CallerRecord& r = callerRecord;
  std::string record = ReadFilePrefix(path, kPcboardSysLength);
  if (record.size() < kPcboardSysLength) EndOnShortDropFile(shortMessage, seconds, false);
  r.pcboardSysRecord = record;
  r.connectRate = UpperCase(NulToBlankTrimmed(record, pcboard_sys::kConnectRate));
  r.lockedRate = NulToBlankTrimmed(record, pcboard_sys::kLockedRate);
  if (r.connectRate.empty()) {
    ReportFailure(path + ": no connect rate");
    throw ProgramEnd{0};
  }
}

void TakePcboardSysFields(Mode mode) {
  using namespace pcboard_sys;
  CallerRecord& r = callerRecord;
  const std::string& record = r.pcboardSysRecord;
  r.statusLineOn = Flag(record, kStatusLine);
  r.printerOn = Flag(record, kPrinter);
  r.pageBellOn = Flag(record, kPageBell);
  r.callerAlarmOn = Flag(record, kCallerAlarm);
  r.sysopNextFlag = NulToBlankTrimmed(record, kSysopNext);
  r.errorCorrecting = Flag(record, kErrorCorrecting);
  r.graphicsText = GraphicsTextOf(record);
  r.ansiGraphics = r.graphicsText == "Y";
  r.nodeChatStatus = GetText(record, kNodeChatStatus);
  r.userRecordNumber = GetInt16(record, kUserRecordNumber);
  r.callerIsSysop = r.userRecordNumber == 1 ? 1 : 0;
  if (mode == Mode::PcboardSys) r.password = NulToBlankTrimmed(record, kPassword);
  r.logonMinute = GetInt16(record, kLogonMinute);
  if (mode == Mode::PcboardSys) r.minutesOn = GetInt16(record, kMinutesOn);
  r.logonTimeText = GetText(record, kLogonTime);  // "hh:mm"
  r.dailyTimeLimit = GetInt16(record, kDailyTimeLimit);
  r.byteLimitDaily = GetInt16(record, kDailyKLimit) * 1024.0;  // the host counts kilobytes
  if (mode == Mode::PcboardSys) r.userName = NulToBlankTrimmed(record, kUserName);
  r.timeLeftAtEntry = GetInt16(record, kMinutesLeft);
  r.nodeNumber = GetByte(record, kNodeNumber);  // the byte's value, not a digit
  uint8_t port = GetByte(record, kComPort);
  r.comPort = (port >= '0' && port <= '9') ? port - '0' : 0;
}

// PCBOARD.DAT sits beside PCBOARD.SYS; its line 29 names the users file.
void ReadPcboardDat(const std::string& pcboardSysPath) {
  CallerRecord& r = callerRecord;
  std::string path = Trim(pcboardSysPath);
  r.pcboardDatPath = ReplaceNameEnd(path, 3, "DAT");
  TextFileReader dat(r.pcboardDatPath);
  for (int line = 1; line <= kPcboardDatLines; ++line) {
    std::string text = dat.NextLine();
    if (line == kUsersFilePathLine) r.usersFilePath = text;
  }
}

void TakeUsersFileFields(Mode mode) {
  using namespace users_file;
  CallerRecord& r = callerRecord;
  if (r.userRecordNumber < 1) RaiseRunTimeError(kBadRecordNumber);
  std::string record = ReadRecord(r.usersFilePath, kUsersFileLength, r.userRecordNumber);
  bool all = mode == Mode::PcboardSys;
  if (all) {
    r.city = TrimmedText(record, kCity);
    r.dataPhone = TrimmedText(record, kDataPhone);
    r.homePhone = TrimmedText(record, kHomePhone);
  }
  std::string date = TrimmedText(record, kLastCallDate);  // yymmdd
  r.lastCallDate = Mid(date, 3, 2) + "-" + Mid(date, 5, 2) + "-" + Mid(date, 1, 2);
  if (all) {
    r.expertMode = GetText(record, kExpertMode);
    r.defaultProtocol = GetText(record, kDefaultProtocol);
  }
  r.lastFileScanDate = GetText(record, kLastFileScanDate);
  if (all) {
    r.securityLevel = GetByte(record, kSecurityLevel);
    r.timesOn = GetInt16(record, kTimesOn);
    r.pageLength = GetByte(record, kPageLength);
    r.uploads = GetInt16(record, kUploads);
    r.downloads = GetInt16(record, kDownloads);
    r.userComment = GetText(record, kComment);
    r.minutesUsedToday = GetInt16(record, kMinutesUsedToday);
  }
  r.expirationDate = GetText(record, kExpirationDate);
}

void TakeUsersSysFields() {
  using namespace users_sys;
  CallerRecord& r = callerRecord;
  r.usersSysRecord = ReadRecord(DropFileOpenPath(), kUsersSysLength, 1);
  const std::string& record = r.usersSysRecord;
  r.userName = NulToBlankTrimmed(record, kUserName);
  r.city = NulToBlankTrimmed(record, kCity);
  r.password = NulToBlankTrimmed(record, kPassword);
  r.dataPhone = TrimmedText(record, kDataPhone);  // NULs stay: only blanks are trimmed
  r.homePhone = TrimmedText(record, kHomePhone);
  r.expertMode = GetByte(record, kExpertMode) == 1 ? "Y" : "N";
  r.defaultProtocol = GetText(record, kDefaultProtocol);
  r.securityLevel = GetInt16(record, kSecurityLevel);
  r.timesOn = GetInt16(record, kTimesOn);
  r.pageLength = GetByte(record, kPageLength);
  r.uploads = GetInt16(record, kUploads);
  r.downloads = GetInt16(record, kDownloads);
  r.bytesDownloadedToday = GetInt32(record, kBytesDownloadedToday);
  r.userComment = NulToBlankTrimmed(record, kComment);
  r.minutesUsedToday = GetInt16(record, kMinutesUsedToday);
  r.lastConference = GetInt16(record, kLastConference);
  r.totalBytesDownloaded = GetInt32(record, kTotalBytesDownloaded);
  r.totalBytesUploaded = GetInt32(record, kTotalBytesUploaded);
  r.deleteFlag = GetByte(record, kDeleteFlag);
}

const char* FlagText(bool on) { return on ? "-1" : " 0"; }

std::string FirstCharacterOrBlank(const std::string& text) {
  return text.empty() ? " " : text.substr(0, 1);
}

int16_t Int16Of(double value) {
  double rounded = NearestInteger(value);
  if (!(rounded >= std::numeric_limits<int16_t>::min() &&
        rounded <= std::numeric_limits<int16_t>::max())) {
    RaiseRunTimeError(kOverflow);
  }
  return static_cast<int16_t>(rounded);
}

uint8_t ByteCode(int16_t value) {
  if (value < 0 || value > 255) RaiseRunTimeError(kIllegalFunctionCall);
  return static_cast<uint8_t>(value);
}

// The PCBOARD.SYS record as read, with what the call changed put back in.
std::string PcboardSysRecord() {
  using namespace pcboard_sys;
  const CallerRecord& r = callerRecord;
  std::string record = r.pcboardSysRecord;
  PutText(record, kStatusLine.offset, FlagText(r.statusLineOn));
  PutText(record, kPrinter.offset, FlagText(r.printerOn));
  PutText(record, kPageBell.offset, FlagText(r.pageBellOn));
  PutText(record, kCallerAlarm.offset, FlagText(r.callerAlarmOn));
  // A text the call left as it was read keeps its byte: a NUL a host
  // zero-filled the record with stays a NUL.
  if (r.sysopNextFlag != NulToBlankTrimmed(record, kSysopNext)) {
    PutText(record, kSysopNext.offset, FirstCharacterOrBlank(r.sysopNextFlag));
  }
  if (r.graphicsText != GraphicsTextOf(record)) {
    PutText(record, kGraphics.offset, FirstCharacterOrBlank(r.graphicsText));
  }
  if (r.nodeChatStatus != GetText(record, kNodeChatStatus)) {
    PutText(record, kNodeChatStatus.offset, FirstCharacterOrBlank(r.nodeChatStatus));
  }
  PutInt16(record, kMinutesOn, r.minutesOn);
  PutInt16(record, kDailyKLimit, Int16Of(r.byteLimitDaily / 1024));  // back to kilobytes
  PutInt16(record, kMinutesLeft, r.timeLeftMinutes);
  return record;
}

// The USERS.SYS record as read, with what the call changed put back in;
// every other byte (the host's 32-bit message counters among them) stays as
// the host wrote it.
std::string UsersSysRecord() {
  using namespace users_sys;
  const CallerRecord& r = callerRecord;
  std::string record = r.usersSysRecord;
  PutByte(record, kByte39, 1);
  PutText(record, kDefaultProtocol.offset, FirstCharacterOrBlank(r.defaultProtocol));
  PutInt16(record, kSecurityLevel, static_cast<int16_t>(r.securityLevel));  // its low 16 bits
  PutByte(record, kPageLength, ByteCode(r.pageLength));
  PutInt16(record, kUploads, r.uploads);
  PutInt16(record, kDownloads, r.downloads);
  PutInt32(record, kBytesDownloadedToday, r.bytesDownloadedToday);
  // Summed in 16 bits: the host's counter wraps rather than fails.
  PutInt16(record, kMinutesUsedToday,
           static_cast<int16_t>(r.minutesUsedToday + r.minutesInDoor + r.timeAdjustMinutes));
  PutInt16(record, kLastConference, r.lastConference);
  PutInt32(record, kTotalBytesDownloaded, r.totalBytesDownloaded);
  PutInt32(record, kTotalBytesUploaded, r.totalBytesUploaded);
  PutByte(record, kDeleteFlag, ByteCode(r.deleteFlag));
  return record;
}

}  // namespace

void ReadPcboardSys() {
  CallerRecord& r = callerRecord;
  r.dropFileKind = DropFileKind::PcboardSys;
  ReadPcboardSysRecord(DropFileOpenPath(), "Error reading " + r.dropFilePath, 2);
  TakePcboardSysFields(Mode::PcboardSys);
  ReadPcboardDat(DropFileOpenPath());
  TakeUsersFileFields(Mode::PcboardSys);
}

void ReadUsersSys() {
  CallerRecord& r = callerRecord;
  r.dropFileKind = DropFileKind::UsersSys;
  std::string pcboardSysPath = PcboardSysBesideUsersSys(DropFileOpenPath());
  ReadPcboardSysRecord(pcboardSysPath, "Error reading PCBOARD.SYS", 4);
  TakePcboardSysFields(Mode::UsersSys);
  ReadPcboardDat(pcboardSysPath);
  TakeUsersFileFields(Mode::UsersSys);
  TakeUsersSysFields();
}

void WritePcboardSys() {
  WriteRecord(DropFileOpenPath(), kPcboardSysLength, 1, PcboardSysRecord());
}

void WriteUsersSys() {
  // Both records are made and both files opened before either is written,
  // so a value that cannot go back, or a file that is no longer the one
  // read, leaves both files as the host wrote them.
  std::string pcboardSys = PcboardSysRecord();
  std::string usersSys = UsersSysRecord();
  RecordFile pcboardSysFile(PcboardSysBesideUsersSys(DropFileOpenPath()));
  RecordFile usersSysFile(DropFileOpenPath());
  pcboardSysFile.Write(kPcboardSysLength, 1, pcboardSys);
  usersSysFile.Write(kUsersSysLength, 1, usersSys);
  pcboardSysFile.Close();
  usersSysFile.Close();
}

}  // namespace lintel
