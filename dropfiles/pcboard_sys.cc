#include "dropfiles/pcboard_sys.h"

#include <cmath>
#include <limits>

#include "dropfiles/binary_fields.h"
#include "dropfiles/caller_record.h"
#include "dropfiles/drop_file_readers.h"
#include "dropfiles/pcboard_files.h"
#include "platform/files.h"
#include "platform/run_time_error.h"
#include "platform/text_helpers.h"

namespace lintel {

namespace {

constexpr size_t kUsersFileLength = 400;
constexpr int kPcboardDatLines = 90;
constexpr int kUsersFilePathLine = 29;
constexpr int16_t kBadRecordNumber = 63;

// Which of the two files describes the caller; in USERS.SYS mode the name,
// password and account fields come from USERS.SYS, not from PCBOARD.SYS and
// the users file.
enum class Mode { PcboardSys, UsersSys };

bool Flag(const std::string& record, size_t offset) { return GetText(record, offset, 2) == "-1"; }

std::string TrimmedText(const std::string& record, size_t offset, size_t width) {
  return Trim(GetText(record, offset, width));
}

// Record 1 of PCBOARD.SYS, or the door's end with shortMessage when the file
// does not hold it; an empty connect rate ends the door without a word.
void ReadPcboardSysRecord(const std::string& path, const std::string& shortMessage,
                          double seconds) {
  CallerRecord& r = callerRecord;
  std::string record = ReadFilePrefix(path, kPcboardSysLength);
  if (record.size() < kPcboardSysLength) EndOnShortDropFile(shortMessage, seconds, false);
  r.pcboardSysRecord = record;
  r.connectRate = UpperCase(NulToBlankTrimmed(record, 18, 5));
  r.lockedRate = NulToBlankTrimmed(record, 13, 5);
  if (r.connectRate.empty()) throw ProgramEnd{0};
}

void TakePcboardSysFields(Mode mode) {
  CallerRecord& r = callerRecord;
  const std::string& record = r.pcboardSysRecord;
  r.statusLineOn = Flag(record, 0);
  r.printerOn = Flag(record, 2);
  r.pageBellOn = Flag(record, 4);
  r.callerAlarmOn = Flag(record, 6);
  r.sysopNextFlag = NulToBlankTrimmed(record, 8, 1);
  r.errorCorrecting = Flag(record, 9);
  r.graphicsText = GraphicsTextOf(record);
  r.ansiGraphics = r.graphicsText == "Y";
  r.nodeChatStatus = GetText(record, 12, 1);
  r.userRecordNumber = GetInt16(record, 23);
  r.callerIsSysop = r.userRecordNumber == 1 ? 1 : 0;
  if (mode == Mode::PcboardSys) r.password = NulToBlankTrimmed(record, 40, 12);
  r.logonMinute = GetInt16(record, 52);
  if (mode == Mode::PcboardSys) r.minutesOn = GetInt16(record, 54);
  r.logonTimeText = GetText(record, 56, 5);  // "hh:mm"
  r.dailyTimeLimit = GetInt16(record, 61);
  r.byteLimitDaily = GetInt16(record, 63) * 1024.0;  // the host counts kilobytes
  if (mode == Mode::PcboardSys) r.userName = NulToBlankTrimmed(record, 84, 25);
  r.timeLeftAtEntry = GetInt16(record, 109);
  r.nodeNumber = GetByte(record, 111);  // the byte's value, not a digit
  uint8_t port = GetByte(record, 125);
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
  CallerRecord& r = callerRecord;
  if (r.userRecordNumber < 1) RaiseRunTimeError(kBadRecordNumber);
  std::string record = ReadRecord(r.usersFilePath, kUsersFileLength, r.userRecordNumber);
  bool all = mode == Mode::PcboardSys;
  if (all) {
    r.city = TrimmedText(record, 25, 24);
    r.dataPhone = TrimmedText(record, 61, 13);
    r.homePhone = TrimmedText(record, 74, 13);
  }
  std::string date = TrimmedText(record, 87, 6);  // yymmdd
  r.lastCallDate = Mid(date, 3, 2) + "-" + Mid(date, 5, 2) + "-" + Mid(date, 1, 2);
  if (all) {
    r.expertMode = GetText(record, 98, 1);
    r.defaultProtocol = GetText(record, 99, 1);
  }
  r.lastFileScanDate = GetText(record, 101, 6);
  if (all) {
    r.securityLevel = GetByte(record, 107);
    r.timesOn = GetInt16(record, 108);
    r.pageLength = GetByte(record, 110);
    r.uploads = GetInt16(record, 111);
    r.downloads = GetInt16(record, 113);
    r.userComment = GetText(record, 123, 30);
    r.minutesUsedToday = GetInt16(record, 183);
  }
  r.expirationDate = GetText(record, 185, 6);
}

void TakeUsersSysFields() {
  CallerRecord& r = callerRecord;
  r.usersSysRecord = ReadRecord(DropFileOpenPath(), kUsersSysLength, 1);
  const std::string& record = r.usersSysRecord;
  r.userName = NulToBlankTrimmed(record, 40, 26);
  r.city = NulToBlankTrimmed(record, 66, 25);
  r.password = NulToBlankTrimmed(record, 91, 13);
  r.dataPhone = TrimmedText(record, 104, 14);  // NULs stay: only blanks are trimmed
  r.homePhone = TrimmedText(record, 118, 14);
  r.expertMode = GetByte(record, 140) == 1 ? "Y" : "N";
  r.defaultProtocol = GetText(record, 141, 1);
  r.securityLevel = GetInt16(record, 145);
  r.timesOn = GetInt16(record, 147);
  r.pageLength = GetByte(record, 149);
  r.uploads = GetInt16(record, 150);
  r.downloads = GetInt16(record, 152);
  r.bytesDownloadedToday = GetInt32(record, 154);
  r.userComment = NulToBlankTrimmed(record, 158, 31);
  r.minutesUsedToday = GetInt16(record, 220);
  r.lastConference = GetInt16(record, 226);
  r.totalBytesDownloaded = GetInt32(record, 228);
  r.totalBytesUploaded = GetInt32(record, 232);
  r.deleteFlag = GetByte(record, 236);
  // 32-bit counters of which the door keeps the low 16 bits.
  r.messagesRead = static_cast<int16_t>(GetInt32(record, 250));
  r.messagesLeft = static_cast<int16_t>(GetInt32(record, 254));
}

const char* FlagText(bool on) { return on ? "-1" : " 0"; }

std::string FirstCharacterOrBlank(const std::string& text) {
  return text.empty() ? " " : text.substr(0, 1);
}

int16_t Int16Of(double value) {
  double rounded = std::nearbyint(value);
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
  const CallerRecord& r = callerRecord;
  std::string record = r.pcboardSysRecord;
  PutText(record, 0, FlagText(r.statusLineOn));
  PutText(record, 2, FlagText(r.printerOn));
  PutText(record, 4, FlagText(r.pageBellOn));
  PutText(record, 6, FlagText(r.callerAlarmOn));
  // A text the call left as it was read keeps its byte: a NUL a host
  // zero-filled the record with stays a NUL.
  if (r.sysopNextFlag != NulToBlankTrimmed(record, 8, 1)) {
    PutText(record, 8, FirstCharacterOrBlank(r.sysopNextFlag));
  }
  if (r.graphicsText != GraphicsTextOf(record)) {
    PutText(record, 11, FirstCharacterOrBlank(r.graphicsText));
  }
  if (r.nodeChatStatus != GetText(record, 12, 1)) {
    PutText(record, 12, FirstCharacterOrBlank(r.nodeChatStatus));
  }
  PutInt16(record, 54, r.minutesOn);
  PutInt16(record, 63, Int16Of(r.byteLimitDaily / 1024));  // back to kilobytes
  PutInt16(record, 109, r.timeLeftMinutes);
  return record;
}

std::string UsersSysRecord() {
  const CallerRecord& r = callerRecord;
  std::string record = r.usersSysRecord;
  PutByte(record, 39, 1);
  PutText(record, 141, FirstCharacterOrBlank(r.defaultProtocol));
  PutInt16(record, 145, static_cast<int16_t>(r.securityLevel));  // its low 16 bits
  PutByte(record, 149, ByteCode(r.pageLength));
  PutInt16(record, 150, r.uploads);
  PutInt16(record, 152, r.downloads);
  PutInt32(record, 154, r.bytesDownloadedToday);
  // Summed in 16 bits: the host's counter wraps rather than fails.
  PutInt16(record, 220,
           static_cast<int16_t>(r.minutesUsedToday + r.minutesInDoor + r.timeAdjustMinutes));
  PutInt16(record, 226, r.lastConference);
  PutInt32(record, 228, r.totalBytesDownloaded);
  PutInt32(record, 232, r.totalBytesUploaded);
  PutByte(record, 236, ByteCode(r.deleteFlag));
  PutInt32(record, 250, r.messagesRead);
  PutInt32(record, 254, r.messagesLeft);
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
  // Both records are made before either is written, so a value that cannot
  // go back leaves both files as the host wrote them.
  std::string pcboardSys = PcboardSysRecord();
  std::string usersSys = UsersSysRecord();
  WriteRecord(PcboardSysBesideUsersSys(DropFileOpenPath()), kPcboardSysLength, 1, pcboardSys);
  WriteRecord(DropFileOpenPath(), kUsersSysLength, 1, usersSys);
}

}  // namespace lintel
