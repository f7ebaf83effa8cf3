#include <cmath>
#include <limits>

#include "dropfiles/binary_fields.h"
#include "dropfiles/caller_record.h"
#include "dropfiles/pcboard_files.h"
#include "lifecycle/write_back.h"
#include "platform/files.h"
#include "platform/run_time_error.h"

namespace lintel {

namespace {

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
