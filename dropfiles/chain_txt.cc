#include "dropfiles/chain_txt.h"

#include <cstdint>
#include <limits>
#include <string>

#include "dropfiles/caller_record.h"
#include "dropfiles/drop_file_text.h"
#include "dropfiles/text_reader_steps.h"
#include "platform/files.h"
#include "platform/run_time_error.h"
#include "platform/text_helpers.h"

namespace lintel {

namespace {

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

  r.userRecordNumber = TextToInt16(file.NextLine());
  r.aliasName = file.NextLine();
  r.userName = Trim(file.NextLine());
  r.chainCallsign = file.NextLine();
  r.chainAge = file.NextLine();
  r.chainSex = file.NextLine();
  r.chainGold = file.NextLine();
  r.lastCallDate = Trim(file.NextLine());
  r.screenColumns = file.NextLine();
  r.pageLength = CarriedInt16(10, file.NextLine());
  r.securityLevel = TextToInt32(file.NextLine());
  file.NextLine();  // co-sysop mark
  r.chainSysopText = file.NextLine();
  r.callerIsSysop = CarriedInt16(13, r.chainSysopText);
  r.ansiGraphics = Contains(file.NextLine(), "1");
  file.NextLine();  // remote mark: local or remote follows from connectRate alone
  r.timeLeftAtEntry = MinutesOfSeconds(file.NextLine());
  r.gfilesDirectory = file.NextLine();
  r.dataDirectory = file.NextLine();
  r.chainLine19 = file.NextLine();
  r.chainLine20 = file.NextLine();
  r.connectRate = Contains(r.chainLine20, "KB") ? "LOCAL" : Trim(r.chainLine20);
  r.comPortText = file.NextLine();
  r.comPort = TextToInt16(r.comPortText);

  // Lines 22 to 30 come as one block: once it starts, all of it must be there.
  if (!file.AtEnd()) {
    r.bbsName = file.NextLine();
    r.chainSysopText = file.NextLine();
    r.logonSecond = CarriedInt32(24, file.NextLine());
    r.minutesOn = MinutesOfSeconds(file.NextLine());
    r.uploadKTotal = CarriedDouble(26, file.NextLine());
    r.uploads = TextToInt16(file.NextLine());
    r.downloadKTotal = CarriedDouble(28, file.NextLine());
    r.downloads = TextToInt16(file.NextLine());
    r.parityText = file.NextLine();
  }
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
