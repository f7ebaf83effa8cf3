#include "dropfiles/caller_record.h"
#include "lifecycle/drop_file_text.h"
#include "lifecycle/write_back.h"

namespace lintel {

void WriteSfdoorsDat() {
  const CallerRecord& r = callerRecord;
  WriteDropFileLines(r.dropFilePath, {
      NumberText(r.userRecordNumber),
      r.userName,
      r.password,
      r.firstName,
      r.connectRate == "LOCAL" ? "0" : r.connectRate,  // the host's mark of a local call
      r.comPortText,
      NumberText(r.timeLeftMinutes),
      NumberText(r.sfdoorsLine8),
      r.sfdoorsLine9,
      r.sfdoorsAnsiText,
      NumberText(r.securityLevel),
      NumberText(r.uploads),
      NumberText(r.downloads),
      NumberText(r.dailyTimeLimit),
      NumberText(r.logonSecond),
      NumberText(r.sfdoorsLine16),
      r.sfdoorsLine17,
      r.sfdoorsLine18,
      r.sfdoorsLine19,
      r.sfdoorsLine20,
      r.errorCorrecting ? "TRUE" : "FALSE",
      r.sfdoorsLine22,
      r.sfdoorsLine23,
      NumberText(r.nodeNumber),
      NumberText(r.sfdoorsLine25),
      NumberText(r.sfdoorsLine26),
      "0",
      NumberText(r.downloadKToday),
      NumberText(r.uploadKTotal),
      NumberText(r.downloadKTotal),
      r.homePhone,
      r.city,
  });
}

}  // namespace lintel
