/*
 * Writes the caller record back as the 30 lines of CHAIN.TXT, in file order, with times turned
 * from minutes into seconds. The numbers given to CarriedNumberWithBlank are line positions and
 * must move with the list.
 */
#include <cstdint>

#include "dropfiles/caller_record.h"
#include "lifecycle/drop_file_text.h"
#include "lifecycle/write_back.h"

namespace lintel {

void WriteChainTxt() {
  const CallerRecord& r = callerRecord;
  // Seconds in 32 bits: 600 minutes are 36000 seconds, beyond 16 bits.
  int32_t secondsLeft = int32_t{r.timeLeftMinutes} * 60;
  // Widened before multiplying, as above: 45 minutes give 2700.
  int32_t secondsOn = int32_t{r.minutesOn} * 60;
  WriteDropFileLines(DropFileOpenPath(), {
      NumberWithBlank(r.userRecordNumber),
      r.aliasName,
      r.userName,
      r.chainCallsign,
      r.chainAge,
      r.chainSex,
      r.chainGold,
      r.lastCallDate,
      r.screenColumns,
      CarriedNumberWithBlank(10, r.pageLength),
      NumberWithBlank(r.securityLevel),
      " 0",
      CarriedNumberWithBlank(13, r.callerIsSysop),
      r.ansiGraphics ? "1" : "0",
      r.localMode ? "0" : "1",
      NumberWithBlank(secondsLeft),
      r.gfilesDirectory,
      r.dataDirectory,
      r.chainLine19,
      r.chainLine20,
      NumberWithBlank(r.comPort),
      r.bbsName,
      r.chainSysopText,
      CarriedNumberWithBlank(24, r.logonSecond),
      NumberWithBlank(secondsOn),
      CarriedNumberWithBlank(26, r.uploadKTotal),
      NumberWithBlank(r.uploads),
      CarriedNumberWithBlank(28, r.downloadKTotal),
      NumberWithBlank(r.downloads),
      r.parityText,
  });
}

}  // namespace lintel
