/*
 * Writes SFDOORS.DAT from callerRecord as 32 lines in a fixed order, replacing the whole file
 * through WriteDropFileLines.
 */
#include "dropfiles/caller_record.h"
#include "lifecycle/drop_file_text.h"
#include "lifecycle/write_back.h"

namespace lintel {

void WriteSfdoorsDat() {
  const CallerRecord& r = callerRecord;
  // A value is known only by its place, and the number given to CarriedNumberText is that place
  // counted from 1: dailyTimeLimit is entry 14 and passes 14. Keep the two in step when entries
  // move. Unlike DOOR.SYS, the errorCorrecting switch is spelled TRUE or FALSE here.
  WriteDropFileLines(DropFileOpenPath(), {
      NumberText(r.userRecordNumber),
      r.userName,
      r.password,
      r.firstName,
      r.connectRate == "LOCAL" ? "0" : r.connectRate,  // the host's mark of a local call
      r.comPortText,
      NumberText(r.timeLeftMinutes),
      CarriedNumberText(8, r.sfdoorsLine8),
      r.sfdoorsLine9,
      r.sfdoorsAnsiText,
      NumberText(r.securityLevel),
      NumberText(r.uploads),
      NumberText(r.downloads),
      CarriedNumberText(14, r.dailyTimeLimit),
      CarriedNumberText(15, r.logonSecond),
      CarriedNumberText(16, r.sfdoorsLine16),
      r.sfdoorsLine17,
      r.sfdoorsLine18,
      r.sfdoorsLine19,
      r.sfdoorsLine20,
      r.errorCorrecting ? "TRUE" : "FALSE",
      r.sfdoorsLine22,
      r.sfdoorsLine23,
      NumberText(r.nodeNumber),
      CarriedNumberText(25, r.sfdoorsLine25),
      CarriedNumberText(26, r.sfdoorsLine26),
      "0",
      CarriedNumberText(28, r.downloadKToday),
      CarriedNumberText(29, r.uploadKTotal),
      CarriedNumberText(30, r.downloadKTotal),
      r.homePhone,
      r.city,
  });
}

}  // namespace lintel
