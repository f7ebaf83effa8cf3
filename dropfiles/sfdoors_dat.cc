/*
 * Takes the drop file's lines into callerRecord in file order, and later rebuilds the whole file
 * from that same record, so a write relies on an earlier read. Numbers read through the Carried
 * functions are written through CarriedNumberText under the same line number, which returns the
 * host's own text where the value did not fit. Lines past the 32nd travel untouched in
 * linesAfterLayout.
 */
#include "dropfiles/sfdoors_dat.h"

#include <array>
#include <string>

#include "dropfiles/drop_file_lines.h"
#include "dropfiles/drop_file_text.h"
#include "dropfiles/text_reader_steps.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/basics/text_helpers.h"
#include "platform/machine/time_of_day.h"

namespace lintel {

namespace {

// The 32 lines, counted from 1, as the reader takes them and the writer
// puts them back.
enum SfdoorsLine : size_t {
  // These values index the writer's array and also key the carried texts, so a changed number
  // moves a line on both the reading and the writing side.
  kUserRecordNumber = 1,
  kUserName = 2,
  kPassword = 3,
  kFirstName = 4,
  kConnectRate = 5,
  kComPort = 6,
  kMinutesLeft = 7,
  kLine8 = 8,
  kLine9 = 9,
  kAnsi = 10,
  kSecurityLevel = 11,
  kUploads = 12,
  kDownloads = 13,
  kDailyTimeLimit = 14,
  kLogonSecond = 15,
  kLine16 = 16,
  kLine17 = 17,
  kLine18 = 18,
  kLine19 = 19,
  kLine20 = 20,
  kErrorCorrecting = 21,
  kLine22 = 22,
  kLine23 = 23,
  kNodeNumber = 24,
  kLine25 = 25,
  kLine26 = 26,
  kLine27 = 27,  // read, not used; written as "0"
  kDownloadKToday = 28,
  kUploadKTotal = 29,
  kDownloadKTotal = 30,
  kHomePhone = 31,
  kCity = 32,
};

constexpr size_t kSfdoorsLines = 32;

// "mm-dd-yy" of today.
std::string TodayShortDate() {
  std::string date = DateText();  // "mm-dd-yyyy"
  // Skips the century: "07-04-2031" gives "07-04-" and "31".
  return date.substr(0, 6) + date.substr(8, 2);
}

// Hours and minutes each without a leading zero: "9:5" for 9:05.
std::string HoursAndMinutes(int32_t seconds) {
  // 32700 seconds give 9 hours with 300 left over, which is 5 minutes.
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
  DropFileLines lines(file);
  r.userRecordNumber = TextToInt16(lines.Line(kUserRecordNumber));
  r.userName = Trim(lines.Line(kUserName));
  r.password = Trim(lines.Line(kPassword));
  r.firstName = Trim(lines.Line(kFirstName));
  std::string rate = lines.Line(kConnectRate);
  // A rate that reads as zero becomes the word LOCAL, which the writer turns back into "0"; other
  // rates keep the host's text.
  r.connectRate = TextToDouble(rate) == 0 ? "LOCAL" : rate;
  // Kept as text beside the number because the writer puts back this text, not comPort.
  r.comPortText = lines.Line(kComPort);
  r.comPort = TextToInt16(r.comPortText);
  r.timeLeftAtEntry = TextToInt16(lines.Line(kMinutesLeft));
  r.sfdoorsLine8 = CarriedInt32(kLine8, lines.Line(kLine8));
  r.sfdoorsLine9 = lines.Line(kLine9);
  r.sfdoorsAnsiText = lines.Line(kAnsi);
  // Any other text leaves both flags as they were. The comparison works on a trimmed, upper-cased
  // copy, so the host's spelling is what goes back.
  if (UpperCase(Trim(r.sfdoorsAnsiText)) == "TRUE") {
    r.ansiGraphics = true;
    r.ansiConfirmed = true;
  }
  r.securityLevel = TextToInt32(lines.Line(kSecurityLevel));
  r.uploads = TextToInt16(lines.Line(kUploads));
  r.downloads = TextToInt16(lines.Line(kDownloads));
  r.dailyTimeLimit = CarriedInt16(kDailyTimeLimit, lines.Line(kDailyTimeLimit));
  r.logonSecond = CarriedInt32(kLogonSecond, lines.Line(kLogonSecond));
  r.logonTimeText = HoursAndMinutes(r.logonSecond);
  r.sfdoorsLine16 = CarriedInt32(kLine16, lines.Line(kLine16));
  r.sfdoorsLine17 = lines.Line(kLine17);
  r.sfdoorsLine18 = lines.Line(kLine18);
  r.sfdoorsLine19 = lines.Line(kLine19);
  r.sfdoorsLine20 = lines.Line(kLine20);
  r.errorCorrecting = UpperCase(lines.Line(kErrorCorrecting)) == "TRUE";
  r.sfdoorsLine22 = lines.Line(kLine22);
  r.sfdoorsLine23 = lines.Line(kLine23);
  r.nodeNumber = TextToInt16(lines.Line(kNodeNumber));
  r.sfdoorsLine25 = CarriedInt16(kLine25, lines.Line(kLine25));
  r.sfdoorsLine26 = CarriedInt16(kLine26, lines.Line(kLine26));
  r.downloadKToday = CarriedDouble(kDownloadKToday, lines.Line(kDownloadKToday));
  r.uploadKTotal = CarriedDouble(kUploadKTotal, lines.Line(kUploadKTotal));
  r.downloadKTotal = CarriedDouble(kDownloadKTotal, lines.Line(kDownloadKTotal));
  r.homePhone = lines.Line(kHomePhone);
  r.city = lines.Line(kCity);
  r.linesAfterLayout = lines.Rest();
  file.Close();
}

void WriteSfdoorsDat() {
  const CallerRecord& r = callerRecord;
  // One element more than the lines, so that line numbers serve as indexes; LinesBack leaves out
  // element 0.
  std::array<std::string, kSfdoorsLines + 1> line;  // line[1] to line[32]
  line[kUserRecordNumber] = NumberText(r.userRecordNumber);
  line[kUserName] = r.userName;
  line[kPassword] = r.password;
  line[kFirstName] = r.firstName;
  // "0" is the host's mark of a local call.
  line[kConnectRate] = r.connectRate == "LOCAL" ? "0" : r.connectRate;
  line[kComPort] = r.comPortText;
  line[kMinutesLeft] = NumberText(r.timeLeftMinutes);
  line[kLine8] = CarriedNumberText(kLine8, r.sfdoorsLine8);
  line[kLine9] = r.sfdoorsLine9;
  line[kAnsi] = r.sfdoorsAnsiText;
  line[kSecurityLevel] = NumberText(r.securityLevel);
  line[kUploads] = NumberText(r.uploads);
  line[kDownloads] = NumberText(r.downloads);
  line[kDailyTimeLimit] = CarriedNumberText(kDailyTimeLimit, r.dailyTimeLimit);
  line[kLogonSecond] = CarriedNumberText(kLogonSecond, r.logonSecond);
  line[kLine16] = CarriedNumberText(kLine16, r.sfdoorsLine16);
  line[kLine17] = r.sfdoorsLine17;
  line[kLine18] = r.sfdoorsLine18;
  line[kLine19] = r.sfdoorsLine19;
  line[kLine20] = r.sfdoorsLine20;
  // Written from the flag, so a host's "true" goes back as "TRUE" and any text other than a form
  // of TRUE as "FALSE".
  line[kErrorCorrecting] = r.errorCorrecting ? "TRUE" : "FALSE";
  line[kLine22] = r.sfdoorsLine22;
  line[kLine23] = r.sfdoorsLine23;
  line[kNodeNumber] = NumberText(r.nodeNumber);
  line[kLine25] = CarriedNumberText(kLine25, r.sfdoorsLine25);
  line[kLine26] = CarriedNumberText(kLine26, r.sfdoorsLine26);
  line[kLine27] = "0";
  line[kDownloadKToday] = CarriedNumberText(kDownloadKToday, r.downloadKToday);
  line[kUploadKTotal] = CarriedNumberText(kUploadKTotal, r.uploadKTotal);
  line[kDownloadKTotal] = CarriedNumberText(kDownloadKTotal, r.downloadKTotal);
  line[kHomePhone] = r.homePhone;
  line[kCity] = r.city;
  // A file that was read with 34 lines goes back with 34: the 32 built here, then the two held in
  // linesAfterLayout.
  WriteDropFileLines(DropFileOpenPath(), LinesBack(line, kSfdoorsLines, r.linesAfterLayout));
}

}  // namespace lintel
