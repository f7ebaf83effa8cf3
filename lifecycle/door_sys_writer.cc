/*
 * Writes DOOR.SYS from callerRecord as 52 lines in a fixed order. The entries mix text handed over
 * as stored, numbers formatted by NumberText or CarriedNumberText, and switches formatted by Flag.
 * The finished list goes to WriteDropFileLines, which replaces the file at DropFileOpenPath in one
 * go.
 */
#include "dropfiles/caller_record.h"
#include "lifecycle/drop_file_text.h"
#include "lifecycle/write_back.h"

namespace lintel {

namespace {

std::string Flag(bool on) { return on ? "Y" : "N"; }

}  // namespace

// Position is the only thing that identifies a value here, so adding or dropping an entry shifts
// every later line. The first argument of CarriedNumberText is the entry's own line number,
// counted from 1: pageLength is entry 21 and passes 21. Move such an entry and its number must
// move with it.
void WriteDoorSys() {
  const CallerRecord& r = callerRecord;
  WriteDropFileLines(DropFileOpenPath(), {
      r.comPortText,                        // 1
      r.baudText,
      CarriedNumberText(3, r.dataBits),
      NumberText(r.nodeNumber),
      r.lockedRate,                         // 5
      Flag(r.statusLineOn),
      Flag(r.printerOn),
      Flag(r.pageBellOn),
      Flag(r.callerAlarmOn),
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
      Flag(r.errorCorrecting),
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
