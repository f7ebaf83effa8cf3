#include "dropfiles/sfdoors_dat.h"

#include <string>

#include "dropfiles/caller_record.h"
#include "dropfiles/drop_file_text.h"
#include "dropfiles/text_reader_steps.h"
#include "platform/files.h"
#include "platform/text_helpers.h"
#include "platform/time_of_day.h"

namespace lintel {

namespace {

// "mm-dd-yy" of today.
std::string TodayShortDate() {
  std::string date = DateText();  // "mm-dd-yyyy"
  return date.substr(0, 6) + date.substr(8, 2);
}

// Hours and minutes each without a leading zero: "9:5" for 9:05.
std::string HoursAndMinutes(int32_t seconds) {
  return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60);
}

}  // namespace

void ReadSfdoorsDat() {
  CallerRecord& r = callerRecord;
  r.dropFileKind = DropFileKind::SfdoorsDat;
  r.statusLineOn = true;
  r.lastCallDate = TodayShortDate();
  SetLogonFromClock();
  r.timesOn = 1;

  TextFileReader file(DropFileOpenPath());
  r.userRecordNumber = TextToInt16(file.NextLine());
  r.userName = Trim(file.NextLine());
  r.password = Trim(file.NextLine());
  r.firstName = Trim(file.NextLine());
  std::string rate = file.NextLine();
  r.connectRate = TextToDouble(rate) == 0 ? "LOCAL" : rate;
  r.comPortText = file.NextLine();
  r.comPort = TextToInt16(r.comPortText);
  r.timeLeftAtEntry = TextToInt16(file.NextLine());
  r.sfdoorsLine8 = CarriedInt32(8, file.NextLine());
  r.sfdoorsLine9 = file.NextLine();
  r.sfdoorsAnsiText = file.NextLine();
  if (UpperCase(Trim(r.sfdoorsAnsiText)) == "TRUE") {
    r.ansiGraphics = true;
    r.ansiConfirmed = true;
  }
  r.securityLevel = TextToInt32(file.NextLine());
  r.uploads = TextToInt16(file.NextLine());
  r.downloads = TextToInt16(file.NextLine());
  r.dailyTimeLimit = CarriedInt16(14, file.NextLine());
  r.logonSecond = CarriedInt32(15, file.NextLine());
  r.logonTimeText = HoursAndMinutes(r.logonSecond);
  r.sfdoorsLine16 = CarriedInt32(16, file.NextLine());
  r.sfdoorsLine17 = file.NextLine();
  r.sfdoorsLine18 = file.NextLine();
  r.sfdoorsLine19 = file.NextLine();
  r.sfdoorsLine20 = file.NextLine();
  r.errorCorrecting = UpperCase(file.NextLine()) == "TRUE";
  r.sfdoorsLine22 = file.NextLine();
  r.sfdoorsLine23 = file.NextLine();
  r.nodeNumber = TextToInt16(file.NextLine());
  r.sfdoorsLine25 = CarriedInt16(25, file.NextLine());
  r.sfdoorsLine26 = CarriedInt16(26, file.NextLine());
  file.NextLine();  // not used
  r.downloadKToday = CarriedDouble(28, file.NextLine());
  r.uploadKTotal = CarriedDouble(29, file.NextLine());
  r.downloadKTotal = CarriedDouble(30, file.NextLine());
  r.homePhone = file.NextLine();
  r.city = file.NextLine();
  file.Close();
}

void WriteSfdoorsDat() {
  const CallerRecord& r = callerRecord;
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
