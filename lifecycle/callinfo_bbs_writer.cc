/*
 * Writes the caller record back as CALLINFO.BBS, where a value's position in the list is its line
 * number. The numbers handed to CarriedNumberText are those same positions, 13 for the thirteenth
 * value, so adding or removing a line means renumbering the ones after it.
 */
#include <string>

#include "dropfiles/caller_record.h"
#include "lifecycle/drop_file_text.h"
#include "lifecycle/write_back.h"

namespace lintel {

namespace {

// The reader's rate codes in reverse; a rate without a code goes back as is.
std::string CodeForRate(const std::string& rate) {
  // The index is the code, so the order matters: "1200" gives "2" and "LOCAL" gives "5", while
  // "14400" is not found and is returned unchanged. The loop bound of 6 has to match the number of
  // entries.
  static const char* const kRates[] = {"2400", "300", "1200", "9600", "19200", "LOCAL"};
  for (int code = 0; code < 6; ++code) {
    if (rate == kRates[code]) return std::to_string(code);
  }
  return rate;
}

}  // namespace

void WriteCallinfoBbs() {
  const CallerRecord& r = callerRecord;
  // All 36 lines, the optional ones too, whatever the host wrote.
  WriteDropFileLines(DropFileOpenPath(), {
      r.userName,
      CodeForRate(r.connectRate),
      r.city,
      NumberText(r.securityLevel),
      NumberText(r.timeLeftMinutes),
      r.graphicsText,
      r.password,
      NumberText(r.userRecordNumber),
      NumberText(r.minutesOn),
      r.callinfoLine10,
      r.callinfoLogonTimeText,
      r.conferencesRegistered,
      CarriedNumberText(13, r.filesDownloadedToday),
      CarriedNumberText(14, r.downloadKDailyLimit),
      CarriedNumberText(15, r.downloadKToday),
      CarriedNumberText(16, r.callinfoLine16),
      r.homePhone,
      r.callinfoLastDateText,
      r.expertMode,
      r.defaultProtocol,
      r.lastFileScanDate,
      NumberText(r.timesOn),
      CarriedNumberText(23, r.pageLength),
      r.callinfoLine24,
      NumberText(r.uploads),
      NumberText(r.downloads),
      r.callinfoLine27,
      r.callinfoLocalText,
      r.comPortText,
      r.birthDate,
      r.lockedRate,
      r.callinfoLine32,
      r.callinfoConnectText,
      r.callinfoLine34,
      NumberText(r.nodeNumber),
      r.callinfoLine36,
  });
}

}  // namespace lintel
