#include "lintel/lifecycle/door_start_up.h"

#include <memory>

#include "dropfiles/drop_file_readers.h"
#include "lifecycle/call_listing.h"
#include "lifecycle/run_guard.h"
#include "lintel/console/console_state.h"
#include "lintel/console/screen_control.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_settings.h"
#include "lintel/lifecycle/door_shutdown.h"
#include "lintel/lifecycle/error_trap.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/basics/command_line.h"
#include "platform/basics/files.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/state_reset.h"
#include "platform/basics/text_helpers.h"
#include "platform/line/line_source.h"
#include "platform/machine/big_text.h"
#include "platform/machine/events.h"
#include "platform/machine/machine_helpers.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "platform/machine/wait.h"
#include "supervision/sysop_keys.h"
#include "supervision/time_watch.h"

namespace lintel {

namespace {

struct ConfigFile {
  std::unique_ptr<TextFileReader> reader;
  std::string line;  // what is left of the line the items are read from
  bool lineOpen = false;
};

ConfigFile configFile;
const StateReset configFileReset{ToDefaults(configFile)};

void CheckSystemVersion() {
  int16_t major = 0;
  int16_t minor = 0;
  GetDosVersion(major, minor);
  if (major >= 3) return;
  ScreenModel& screen = LocalScreen();
  screen.Write("\a");
  LocalScreen().ClearAll();
  screen.NewLine();
  screen.Write("This program requires the use of DOS 3.x and above!!\a");
  WaitForLocalKey(5);
  ExitDoor("N");
}

[[noreturn]] void EndWithoutConfiguration() {
  ReportFailure("no configuration file given");
  if (!doorSettings.usage.empty()) TellSysop(doorSettings.usage + "\n");
  LocalScreen().ClearAll();
  ScreenModel& screen = LocalScreen();
  screen.Write("\a");
  DrawBigText("ERROR!", "", 8, 20, static_cast<uint8_t>(ColorAttribute(12, 0)));
  screen.SetColor(7, 0);
  screen.Locate(20, 20);
  screen.Write("No Configuration file has been specified!");
  WaitForLocalKey(5);
  throw ProgramEnd{1};
}

[[noreturn]] void EndOnUnknownDropFile() {
  ReportFailure(UnknownDropFileText());
  ScreenModel& screen = LocalScreen();
  screen.Write("\a");
  screen.NewLine();
  for (const char* line : {"Configuration error!  You must specify the path to one of the following:",
                           "USER.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS,",
                           "DORINFOx.DEF, SFDOORS.DAT or CHAIN.TXT."}) {
    screen.Write(line);
    screen.NewLine();
  }
  WaitSeconds(2);
  throw ProgramEnd{1};
}

// The readers' error handler: a run-time error goes straight to the error
// trap, without the big banner.
void RunDropFileReader(DropFileReader reader) {
  try {
    reader();
  } catch (const RunTimeError& error) {
    ErrorTrap(error.code, error.location, error.subject);
  }
}

// A reader ends the program only when it cannot take the drop file (too
// short, no connect rate): the door has not run, and the host is told so.
void ReadDropFile(DropFileReader reader) {
  try {
    RunDropFileReader(reader);
  } catch (const ProgramEnd&) {
    throw ProgramEnd{1};
  }
  if (callerRecord.ansiConfirmed) consoleState.ansiDetected = true;
}

// The caller's line, wherever the call has put the caller. A local call
// served on a line opens it as port 1; its record keeps the host's port.
void OpenCallersLine() {
  CallerRecord& r = callerRecord;
  CallFacts call{r.localMode, r.dropFileKind == DropFileKind::Door32Sys, r.commType, r.lineHandle};
  CallerLine line = FindCallerLine(call);
  if (line.site == CallerSite::None) return;
  r.localCallOnLine = r.localMode;
  HandOverLine(line.handle, line.telnetCall);
  SerialOpen(r.localMode ? int16_t{1} : r.comPort, r.comIrq, 8, 0, 0, 2);
  SetCarrierHandler(OnCarrierEvent);
  EnableCarrierEvent(true);
}

void LogCallStart() {
  const CallerRecord& r = callerRecord;
  std::string kind = !r.localMode ? "remote call" : CallerOnLine() ? "local call served on its line"
                                                                   : "local call";
  LogToSystem(LogLevel::Info, "call start on node " + std::to_string(r.nodeNumber) + ": " +
                                  r.dropFileGivenPath + ", caller " + r.userName + ", " + kind +
                                  ", " + LineAndConsole());
}

bool IsOptionWord(const std::string& tail, size_t slash) {
  bool startsWord = slash == 0 || tail[slash - 1] == ' ';
  if (slash + 1 == tail.size()) return true;
  if (!startsWord) return false;
  size_t wordEnd = tail.find(' ', slash);
  std::string word = tail.substr(slash, wordEnd == std::string::npos ? std::string::npos : wordEnd - slash);
  return word.size() <= 3 && word.find('/', 1) == std::string::npos;
}

}  // namespace

CommandOptions ParseCommandTail(const std::string& rawTail) {
  std::string tail = UpperCase(rawTail);
  CommandOptions options;
  size_t cut = std::string::npos;
  for (size_t i = tail.find('/'); i != std::string::npos; i = tail.find('/', i + 1)) {
    if (IsOptionWord(tail, i)) {
      cut = i;
      break;
    }
  }
  if (cut != std::string::npos) {
    char digit = cut + 1 < tail.size() ? tail[cut + 1] : ' ';
    options.comIrq = static_cast<int16_t>(digit >= '0' && digit <= '9' ? digit - '0' : 0);
    tail.resize(cut);
  }
  options.configPath = Trim(tail);
  // Upper-casing keeps every position, so the given spelling is the same stretch of the tail.
  size_t start = tail.find_first_not_of(' ');
  options.configGivenPath =
      start == std::string::npos ? "" : rawTail.substr(start, options.configPath.size());
  return options;
}

std::string UnknownDropFileText() {
  return callerRecord.dropFileGivenPath +
         ": not a drop file of a kind this door reads (PCBOARD.SYS, USERS.SYS, DOOR.SYS, "
         "DOOR32.SYS, CALLINFO.BBS, CHAIN.TXT, DORINFOx.DEF or SFDOORS.DAT)";
}

void OpenConfiguration(const CommandOptions& options) {
  configFile = ConfigFile{};
  configFile.reader = std::make_unique<TextFileReader>(options.configGivenPath);
  std::string lines[4];
  for (std::string& line : lines) line = Trim(configFile.reader->NextLine());
  // A drop file named on the command line is the node's own path; either
  // spelling is opened as given first, and its upper-cased form chooses the
  // format.
  callerRecord.dropFileGivenPath = CommandDropFile().empty() ? lines[0] : CommandDropFile();
  callerRecord.dropFilePath = UpperCase(callerRecord.dropFileGivenPath);
  callerRecord.bbsSoftwareName = lines[1];
}

void DoorStartUp() {
  PlaceSysopConsoleBeforeTheCall();
  CheckSystemVersion();
  callerRecord.timeAdjustMinutes = 0;
  DefineSysopKeys();

  callerRecord.doorStartMinute = static_cast<int16_t>(MinuteOfDay());
  supervisionState.lastKeyTime = static_cast<float>(SecondsSinceMidnight());

  CommandOptions options = ParseCommandTail(CommandTail());
  callerRecord.comIrq = options.comIrq;
  if (options.configPath.empty()) EndWithoutConfiguration();

  ArmRunTimeErrorHandler();
  OpenConfiguration(options);

  DropFileReader reader = ReaderForPath(callerRecord.dropFilePath);
  if (reader == nullptr) EndOnUnknownDropFile();
  ReadDropFile(reader);

  callerRecord.localMode = callerRecord.connectRate == "LOCAL";
  EnableSysopKeys();
  SetHangUpHandler(CarrierLost);
  ArmTimer(30, OnTimeCheck);
  SetCallEndingTest(CallEndingEventDue);
  OpenCallersLine();
  PlaceSysopConsole(!CallerOnLine());
  OfferSysopConsole(DescribeCall);
  LogCallStart();
  ClearScreen();
  // The time fields hold from here on, whether or not the status line is
  // drawn: a call that ends before the first timer check writes them back.
  UpdateTimeLeft();
}

std::string ReadConfigItem() {
  if (!configFile.reader) RaiseRunTimeError(kBadFileNameOrNumber);
  if (!configFile.lineOpen) {
    configFile.line = configFile.reader->NextLine();
    configFile.lineOpen = true;
  }
  std::string& line = configFile.line;
  size_t start = line.find_first_not_of(' ');
  line.erase(0, start == std::string::npos ? line.size() : start);
  size_t comma = line.find(',');
  std::string item = Trim(line.substr(0, comma));
  if (comma == std::string::npos) {
    configFile.lineOpen = false;
  } else {
    line.erase(0, comma + 1);
  }
  return item;
}

void CloseConfigFile() { configFile = ConfigFile{}; }

}  // namespace lintel
