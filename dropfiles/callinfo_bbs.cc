#include "dropfiles/callinfo_bbs.h"

#include <algorithm>
#include <string>

#include "dropfiles/caller_record.h"
#include "dropfiles/drop_file_text.h"
#include "dropfiles/text_reader_steps.h"
#include "platform/files.h"
#include "platform/text_helpers.h"

namespace lintel {

namespace {

// Line 2 holds a one-digit code for the common rates, the index here; any
// other text is the rate itself.
constexpr const char* kRateCodes[] = {"2400", "300", "1200", "9600", "19200", "LOCAL"};

std::string RateForCode(const std::string& line) {
  if (line.size() == 1 && line[0] >= '0' && line[0] <= '5') return kRateCodes[line[0] - '0'];
  return line;
}

// 1 to 4 for "COMn" or "COMn:", and for the bare number that one Linux host
// writes for every remote call, so that its caller is never taken for the
// sysop at the local keyboard; 0 for anything else.
int16_t PortForName(const std::string& line) {
  for (int16_t port = 1; port <= 4; ++port) {
    std::string number = std::to_string(port);
    if (line == "COM" + number || line == "COM" + number + ":" || line == number) return port;
  }
  return 0;
}

// A rate without a code goes back as is.
std::string CodeForRate(const std::string& rate) {
  for (int code = 0; code < 6; ++code) {
    if (rate == kRateCodes[code]) return std::to_string(code);
  }
  return rate;
}

}  // namespace

void ReadCallinfoBbs() {
  CallerRecord& r = callerRecord;
  r.dropFileKind = DropFileKind::CallinfoBbs;
  TextFileReader file(DropFileOpenPath());
  EndIfShorterThan12Bytes(file);

  r.userName = file.NextLine();
  r.connectRate = RateForCode(file.NextLine());
  r.city = file.NextLine();
  r.securityLevel = TextToInt32(file.NextLine());
  r.timeLeftAtEntry = TextToInt16(file.NextLine());
  r.graphicsText = file.NextLine();
  r.ansiGraphics = Trim(r.graphicsText) == "COLOR";
  r.password = file.NextLine();
  r.userRecordNumber = TextToInt16(file.NextLine());
  r.callerIsSysop = r.userRecordNumber == 1 ? 1 : 0;
  r.minutesOn = TextToInt16(file.NextLine());
  r.callinfoLine10 = file.NextLine();
  r.callinfoLogonTimeText = file.NextLine();
  r.logonTimeText = Trim(r.callinfoLogonTimeText.substr(0, 5));
  r.logonMinute = static_cast<int16_t>(TextToInt16(r.logonTimeText.substr(0, 2)) * 60 +
                                       TextToInt16(Right(r.logonTimeText, 2)));
  r.conferencesRegistered = file.NextLine();
  r.filesDownloadedToday = CarriedInt16(13, file.NextLine());
  r.downloadKDailyLimit = CarriedDouble(14, file.NextLine());
  r.downloadKToday = CarriedDouble(15, file.NextLine());
  r.callinfoLine16 = CarriedDouble(16, file.NextLine());
  r.homePhone = file.NextLine();
  r.callinfoLastDateText = file.NextLine();
  r.lastCallDate = r.callinfoLastDateText.substr(0, 8);
  std::replace(r.lastCallDate.begin(), r.lastCallDate.end(), '/', '-');
  r.expertMode = file.NextLine();
  r.defaultProtocol = file.NextLine();
  r.lastFileScanDate = file.NextLine();
  r.timesOn = TextToInt16(file.NextLine());
  r.pageLength = CarriedInt16(23, file.NextLine());
  r.callinfoLine24 = file.NextLine();
  r.uploads = TextToInt16(file.NextLine());
  r.downloads = TextToInt16(file.NextLine());
  r.callinfoLine27 = file.NextLine();
  r.callinfoLocalText = file.NextLine();
  if (UpperCase(Trim(r.callinfoLocalText)) == "LOCAL") r.connectRate = "LOCAL";
  r.comPortText = file.NextLine();
  r.comPort = PortForName(r.comPortText);
  if (r.comPort == 0) r.connectRate = "LOCAL";
  r.birthDate = file.NextLine();

  // Lines 31 to 36 are optional: each is read only when the file goes on.
  r.nodeNumber = 1;
  if (!file.AtEnd()) r.lockedRate = file.NextLine();
  if (!file.AtEnd()) r.callinfoLine32 = file.NextLine();
  if (!file.AtEnd()) r.callinfoConnectText = file.NextLine();
  if (!file.AtEnd() && r.callinfoConnectText.find("MNP") != std::string::npos) r.errorCorrecting = true;
  if (!file.AtEnd()) r.callinfoLine34 = file.NextLine();
  if (!file.AtEnd()) r.nodeNumber = TextToInt16(file.NextLine());
  if (!file.AtEnd()) r.callinfoLine36 = file.NextLine();
  file.Close();
  r.statusLineOn = true;
}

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
