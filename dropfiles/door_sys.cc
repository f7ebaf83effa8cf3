#include "dropfiles/door_sys.h"

#include <array>

#include "dropfiles/caller_record.h"
#include "dropfiles/drop_file_readers.h"
#include "dropfiles/drop_file_text.h"
#include "platform/files.h"
#include "platform/text_helpers.h"

namespace lintel {

namespace {

constexpr int kDoorSysLines = 52;
constexpr int64_t kShortestDoorSys = 12;

// A flag line counts only as exactly "Y": a lower-case y is false.
bool Flag(const std::string& line) { return line == "Y"; }

// "COM1:" to "COM4:"; also without the colon, as one Linux host writes
// every remote call, so that its caller is never taken for the sysop at the
// local keyboard.
int16_t PortNumber(const std::string& line) {
  for (int16_t port = 1; port <= 4; ++port) {
    std::string name = "COM" + std::to_string(port);
    if (line == name || line == name + ":") return port;
  }
  return 0;
}

std::string FlagText(bool on) { return on ? "Y" : "N"; }

}  // namespace

void ReadDoorSys() {
  CallerRecord& r = callerRecord;
  r.dropFileKind = DropFileKind::DoorSys;
  if (FileLength(DropFileOpenPath()) < kShortestDoorSys) {
    EndOnShortDropFile("Error reading " + r.dropFilePath, 3, false);
  }
  std::array<std::string, kDoorSysLines + 1> line;  // line[1] to line[52]
  {
    TextFileReader file(DropFileOpenPath());
    for (int n = 1; n <= kDoorSysLines; ++n) line[n] = Trim(file.NextLine());
  }

  r.comPortText = line[1];
  r.comPort = PortNumber(line[1]);
  r.baudText = line[2];
  // Any other port line (COM0: and COM0 are the hosts' own mark) is a local
  // call, whatever the rate line says.
  r.connectRate = r.comPort == 0 ? "LOCAL" : line[2];
  r.parityText = line[3];
  // Only the leading digits: "7E1" read as a number would be 7 x 10.
  r.dataBits = CarriedInt16(3, line[3].substr(0, line[3].find_first_not_of("0123456789")));
  r.nodeNumber = TextToInt16(line[4]);
  r.lockedRate = line[5];
  r.statusLineOn = Flag(line[6]);
  r.printerOn = Flag(line[7]);
  r.pageBellOn = Flag(line[8]);
  r.callerAlarmOn = Flag(line[9]);
  r.userName = line[10];
  r.city = line[11];
  r.homePhone = line[12];
  r.dataPhone = line[13];
  r.password = line[14];
  r.securityLevel = TextToInt32(line[15]);
  r.timesOn = TextToInt16(line[16]);
  // mm?dd?yy or mm?dd?yyyy, whatever the separator: always mm-dd-yy.
  r.lastCallDate = Mid(line[17], 1, 2) + "-" + Mid(line[17], 4, 2) + "-" + Right(line[17], 2);
  r.doorSysSecondsLeftText = line[18];
  r.timeLeftAtEntry = TextToInt16(line[19]);
  r.graphicsText = line[20];
  r.ansiGraphics = line[20] == "GR";
  r.pageLength = CarriedInt16(21, line[21]);
  r.expertMode = line[22];
  r.conferencesRegistered = line[23];
  r.expirationDate = line[25];
  r.userRecordNumber = TextToInt16(line[26]);
  r.callerIsSysop = r.userRecordNumber == 1 ? 1 : 0;
  r.defaultProtocol = line[27];
  r.uploads = TextToInt16(line[28]);
  r.downloads = TextToInt16(line[29]);
  r.downloadKToday = CarriedDouble(30, line[30]);
  r.downloadKDailyLimit = CarriedDouble(31, line[31]);
  r.birthDate = line[32];
  r.mainDirectory = line[33];
  r.genDirectory = line[34];
  r.sysopName = line[35];
  r.aliasName = line[36];
  r.eventTimeText = line[37];
  r.errorCorrecting = Flag(line[38]);
  r.doorSysLine39 = line[39];
  r.networkText = line[40];
  r.defaultColor = CarriedInt16(41, line[41]);
  r.timeCreditMinutes = CarriedInt16(42, line[42]);
  r.lastFileScanDate = line[43];
  r.logonTimeText = line[44];  // "hh:mm"
  r.logonMinute = static_cast<int16_t>(TextToInt16(Mid(line[44], 1, 2)) * 60 +
                                       TextToInt16(Right(line[44], 2)));
  r.lastCallTimeText = line[45];
  r.dailyFileLimit = CarriedInt16(46, line[46]);
  r.filesDownloadedToday = CarriedInt16(47, line[47]);
  r.uploadKTotal = CarriedDouble(48, line[48]);
  r.downloadKTotal = CarriedDouble(49, line[49]);
  r.userComment = line[50];
  r.doorsOpened = CarriedInt16(51, line[51]);
  r.messagesLeft = CarriedInt16(52, line[52]);
}

void WriteDoorSys() {
  const CallerRecord& r = callerRecord;
  WriteDropFileLines(DropFileOpenPath(), {
      r.comPortText,                        // 1
      r.baudText,
      CarriedNumberText(3, r.dataBits),
      NumberText(r.nodeNumber),
      r.lockedRate,                         // 5
      FlagText(r.statusLineOn),
      FlagText(r.printerOn),
      FlagText(r.pageBellOn),
      FlagText(r.callerAlarmOn),
      r.userName,                           // 10
      r.city,
      r.homePhone,
      r.dataPhone,
      r.password,
      NumberText(r.securityLevel),          // 15
      NumberText(r.timesOn),
      r.lastCallDate,
      r.doorSysSecondsLeftText,
      NumberText(r.timeLeftMinutes),
      r.graphicsText,                       // 20
      CarriedNumberText(21, r.pageLength),
      r.expertMode,
      r.conferencesRegistered,
      "0",
      r.expirationDate,                     // 25
      NumberText(r.userRecordNumber),
      r.defaultProtocol,
      NumberText(r.uploads),
      NumberText(r.downloads),
      CarriedNumberText(30, r.downloadKToday),
      CarriedNumberText(31, r.downloadKDailyLimit),
      r.birthDate,
      r.mainDirectory,
      r.genDirectory,
      r.sysopName,                          // 35
      r.aliasName,
      r.eventTimeText,
      FlagText(r.errorCorrecting),
      r.doorSysLine39,
      r.networkText,                        // 40
      CarriedNumberText(41, r.defaultColor),
      CarriedNumberText(42, r.timeCreditMinutes),
      r.lastFileScanDate,
      r.logonTimeText,
      r.lastCallTimeText,                   // 45
      CarriedNumberText(46, r.dailyFileLimit),
      CarriedNumberText(47, r.filesDownloadedToday),
      CarriedNumberText(48, r.uploadKTotal),
      CarriedNumberText(49, r.downloadKTotal),
      r.userComment,                        // 50
      CarriedNumberText(51, r.doorsOpened),
      CarriedNumberText(52, r.messagesLeft),
  });
}

}  // namespace lintel
