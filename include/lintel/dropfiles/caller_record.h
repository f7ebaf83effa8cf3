// The one record of the caller and the call. A drop-file reader fills it at
// start-up, the sysop controls and the time accounting change a few fields,
// and the write-back turns it back into the host's drop file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lintel {

enum class DropFileKind { None, PcboardSys, UsersSys, DoorSys, CallinfoBbs, ChainTxt, DorinfoDef, SfdoorsDat, Door32Sys };

struct CallerRecord {
  // Caller identity.
  std::string userName;
  std::string firstName;
  std::string lastName;
  std::string aliasName;
  std::string password;  // kept only to be written back
  std::string city;
  std::string homePhone;
  std::string dataPhone;
  std::string birthDate;
  int16_t userRecordNumber = 0;
  int16_t callerIsSysop = 0;

  // Account and statistics.
  int32_t securityLevel = 0;
  int16_t timesOn = 0;
  std::string lastCallDate;
  int16_t uploads = 0;
  int16_t downloads = 0;
  double uploadKTotal = 0;
  double downloadKTotal = 0;
  double downloadKToday = 0;
  double downloadKDailyLimit = 0;
  int16_t filesDownloadedToday = 0;
  int16_t dailyFileLimit = 0;
  int16_t timeCreditMinutes = 0;
  int16_t doorsOpened = 0;
  int16_t messagesLeft = 0;
  std::string userComment;
  std::string expirationDate;
  std::string lastFileScanDate;
  std::string expertMode;
  std::string defaultProtocol;
  std::string conferencesRegistered;
  int16_t pageLength = 0;
  std::string screenColumns;
  int16_t defaultColor = 0;
  int16_t minutesUsedToday = 0;
  int32_t bytesDownloadedToday = 0;
  int32_t totalBytesDownloaded = 0;
  int32_t totalBytesUploaded = 0;
  int16_t lastConference = 0;
  int16_t deleteFlag = 0;
  double byteLimitDaily = 0;
  int16_t dailyTimeLimit = 0;

  // Connection.
  std::string connectRate;
  std::string lockedRate;
  int16_t comPort = 0;
  std::string comPortText;
  std::string baudText;
  std::string dorinfoBaudText;
  std::string parityText;
  bool localMode = false;  // the drop file calls the call local
  // A call its drop file calls local that is served on a line all the same,
  // as a remote call is: hosts write "local" for remote callers on the
  // door's standard streams, so no file is trusted to say the sysop is there.
  bool localCallOnLine = false;
  bool errorCorrecting = false;
  int16_t nodeNumber = 0;
  std::string nodeChatStatus;
  std::string sysopNextFlag;
  std::string callinfoConnectText;

  // Terminal and local options.
  bool ansiGraphics = false;
  // The drop file says the caller's terminal has answered as ANSI already
  // (SFDOORS.DAT's ANSI line); the start-up counts it as detected.
  bool ansiConfirmed = false;
  std::string graphicsText;
  bool statusLineOn = false;
  bool printerOn = false;
  bool pageBellOn = false;
  bool callerAlarmOn = false;
  std::string doorSysLine39;
  std::string networkText;

  // Time as the host handed it over.
  int16_t timeLeftAtEntry = 0;
  std::string doorSysSecondsLeftText;
  std::string logonTimeText;
  int16_t logonMinute = 0;
  int32_t logonSecond = 0;
  std::string callinfoLogonTimeText;
  std::string callinfoLastDateText;
  int16_t minutesOn = 0;
  std::string lastCallTimeText;
  std::string eventTimeText;

  // System and paths.
  std::string dropFilePath;       // upper-cased: chooses the format, names the file in messages
  std::string dropFileGivenPath;  // as the configuration spells it: opened first
  std::string bbsSoftwareName;
  int16_t comIrq = 0;
  std::string bbsName;
  std::string sysopFirstName;
  std::string sysopLastName;
  std::string sysopName;
  std::string chainSysopText;
  std::string mainDirectory;
  std::string genDirectory;
  std::string gfilesDirectory;
  std::string dataDirectory;
  std::string chainCallsign;
  std::string chainAge;
  std::string chainSex;
  std::string chainGold;
  std::string chainLine19;
  std::string chainLine20;
  std::string pcboardDatPath;
  std::string usersFilePath;
  std::string pcboardSysRecord;  // the 128 bytes as read
  std::string usersSysRecord;    // the 258 bytes as read

  // Lines one format keeps only for its own write-back.
  std::string callinfoLine10;
  double callinfoLine16 = 0;
  std::string callinfoLine24;
  std::string callinfoLine27;
  std::string callinfoLocalText;
  std::string callinfoLine32;
  std::string callinfoLine34;
  std::string callinfoLine36;
  int32_t sfdoorsLine8 = 0;
  std::string sfdoorsLine9;
  std::string sfdoorsAnsiText;
  int32_t sfdoorsLine16 = 0;
  std::string sfdoorsLine17;
  std::string sfdoorsLine18;
  std::string sfdoorsLine19;
  std::string sfdoorsLine20;
  std::string sfdoorsLine22;
  std::string sfdoorsLine23;
  int16_t sfdoorsLine25 = 0;
  int16_t sfdoorsLine26 = 0;
  std::string dorinfoLine13;
  std::vector<std::string> door32Lines;  // every line as read, for the write-back
  // How many of its format's lines a text drop file held (DOOR.SYS 31 or
  // 52, CALLINFO.BBS 30 to 36, CHAIN.TXT 21 or 30, DORINFOx.DEF 12 or 13),
  // and the lines after the last one its format defines, as read: the
  // write-back puts back as many and these after them.
  size_t layoutLinesRead = 0;
  std::vector<std::string> linesAfterLayout;

  // The caller's line as DOOR32.SYS hands it over: its comm type (0 local, 1
  // serial, 2 telnet) and the descriptor inherited from the host (0 standard
  // input and output), which the line layer opens.
  int16_t commType = 0;
  int32_t lineHandle = 0;

  // Carried numbers (fields the door only writes back) that did not fit
  // their field, by drop-file line: the host's text, which goes back as it
  // was. Mystic writes 32768 into the 16-bit daily file limit of every call.
  std::map<int, std::string> carriedTexts;

  DropFileKind dropFileKind = DropFileKind::None;

  // Derived time fields, kept current by UpdateTimeLeft.
  int16_t doorStartMinute = 0;
  int16_t timeAdjustMinutes = 0;
  int16_t minutesInDoor = 0;
  int16_t timeLeftMinutes = 0;
};

extern CallerRecord callerRecord;

// PcboardSys or UsersSys: the sysop-next flag exists only then.
bool PcboardMode();

// Whether what the door sends goes to a caller on a line: every remote call,
// and a local call served on one.
bool CallerOnLine();

// Recomputes minutesInDoor, minutesOn and timeLeftMinutes from the clock.
void UpdateTimeLeft();

// The number at the start of a text (blanks skipped), 0 when there is none,
// rounded to the nearest integer. A value that does not fit is run-time
// error 6.
int16_t TextToInt16(std::string_view text);
int32_t TextToInt32(std::string_view text);
double TextToDouble(std::string_view text);

// The same rule for a carried number read from a drop-file line: one that
// does not fit is no error but 0, its text kept for the write-back.
int16_t CarriedInt16(int line, std::string_view text);
int32_t CarriedInt32(int line, std::string_view text);
double CarriedDouble(int line, std::string_view text);
// The host's text of a carried number on that line that did not fit, or
// nullptr.
const std::string* CarriedText(int line);

// The drop file to open: as the configuration spelled it, so a file named in
// its own case opens without a search; the upper-cased path when no
// configuration gave one.
const std::string& DropFileOpenPath();

}  // namespace lintel
