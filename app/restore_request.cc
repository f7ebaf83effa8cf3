#include "app/restore_request.h"

#include "app/banner_screen.h"
#include "app/caller_answer.h"
#include "app/restore_settings.h"
#include "lintel/console/console_state.h"
#include "lintel/console/door_print.h"
#include "lintel/console/prompts.h"
#include "lintel/console/screen_control.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_shutdown.h"
#include "platform/basics/files.h"
#include "platform/basics/text_helpers.h"
#include "platform/machine/events.h"
#include "platform/machine/machine_helpers.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "supervision/time_watch.h"

namespace reelix {

using lintel::Print;
using lintel::PrintOptions;

namespace {

// Every message of the request is centred.
void Say(const std::string& text, int16_t fg, int16_t row, int16_t lineEnd) {
  Print(text, fg, 0, {.row = row, .lineEnd = lineEnd, .centre = 1});
}

// Markup characters in what the caller typed must not colour it: the caller
// confirms, and is told about, the name exactly as typed.
bool HoldsMarkup(const std::string& text) {
  return text.find_first_of(lintel::kMarkupCharacters) != std::string::npos;
}

void SayAsTyped(const std::string& text, int16_t fg, PrintOptions options) {
  lintel::consoleState.rawNextPrint = 1;
  Print(text, fg, 0, options);
}

// " Your File is{" file "{ and the Volume # is " volume, centred on row 19;
// a name holding markup is shown in pieces, in the same place and colours.
void ShowRequest(const std::string& file, const std::string& volume) {
  const std::string line = " Your File is{" + file + "{ and the Volume # is " + volume;
  if (!HoldsMarkup(file + volume)) {
    Say(line, 3, 19, 1);
    return;
  }
  auto column = static_cast<int16_t>((80 - static_cast<int>(line.size())) / 2);
  SayAsTyped(" Your File is", 3, {.row = 19, .column = column});
  SayAsTyped(file, 14, {});
  SayAsTyped(" and the Volume # is " + volume, 3, {.lineEnd = 1});
}

// The batch's output goes to the local screen only, its line ends as the
// screen takes them.
void ShowBatchOutput(std::string_view output) {
  std::string text;
  for (char c : output) {
    if (c == '\n') {
      text += '\r';
    } else if (c != '\r') {
      text += c;
    }
  }
  if (lintel::callerRecord.statusLineOn) lintel::LocalScreen().Write(text);
}

void RunRestoreBatch(const std::string& file, const std::string& volume) {
  lintel::Services& services = lintel::CurrentServices();
  services.console->Suspend();
  int status = services.processes->RunBatch(
      "REELIX_4.BAT", {file.substr(1), restoreSettings.restoreBatchArgument, volume.substr(1)},
      ShowBatchOutput);
  services.console->Resume();
  lintel::LogToSystem(lintel::LogLevel::Info,
                      "restore request on node " + std::to_string(lintel::callerRecord.nodeNumber) +
                          " by " + lintel::callerRecord.userName + ":" + file + " vol#" + volume +
                          ", REELIX_4.BAT exit status " + std::to_string(status));
}

}  // namespace

namespace {

// A field of the log's line with each control character as "?": a name
// holding CR, LF or a terminal's escape sequences must neither start a line
// of its own nor reach the terminal that shows the log.
std::string LogField(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

}  // namespace

std::string RestoreLogLine(const std::string& file, const std::string& volume) {
  return LogField(lintel::callerRecord.userName) + " Restored" + LogField(file) + " vol#" +
         LogField(volume) + " on " + lintel::DateText() + " " + lintel::TimeText() + "\r\n";
}

void RunRestoreRequest() {
  ClearMenuArea();
  Say(" ", 0, 14, 1);
  lintel::NewLines(5);
  Say(" Enter The {File{ To Restore ", 3, 15, 1);
  Say(" To The BBS For `Download`? >", 3, 0, 0);
  std::string file = AskCaller(12);
  if (file.empty()) {
    lintel::NewLines(1);
    Say("Sorry You Must }Enter} A Filename!!", 2, 0, 0);
    lintel::PressEnter();
    return;
  }
  if (file.find_first_of("?*") != std::string::npos) {
    Say("Sorry No ^Wildcard^ Characters!!", 2, 0, 1);
    lintel::PressEnter();
    return;
  }
  Say(" Enter `Volume Number` of File? >", 3, 0, 0);
  std::string volume = AskCaller(3);
  file = " " + file;
  volume = " " + volume;
  lintel::NewLines(1);
  while (true) {
    ShowRequest(file, volume);
    Say(" Is This Correct? }Y/N} >", 1, 0, 0);
    std::string answer = lintel::UpperCase(AskCaller(1));
    if (answer == "N") return;
    if (answer == "Y") break;
  }
  if (lintel::UpperCase(restoreSettings.logRestores) == "Y") {
    lintel::AppendToFile("log.inf", RestoreLogLine(file, volume));
  }
  lintel::ClearScreen();
  lintel::NewLines(3);
  RunRestoreBatch(file, volume);
  // A caller who hung up while the batch ran (or whose host signalled it) is
  // not kept for the result: the call ends now, as a lost carrier.
  lintel::EventCheck();
  if (lintel::CallerOnLine() && lintel::SerialCarrier() != 0) lintel::CarrierLost();
  SayAsTyped(file + " Should be restored", 1, {.row = 23, .lineEnd = 1, .centre = 1});
  lintel::WaitSeconds(8);
  lintel::ClearScreen();
  lintel::ExitDoor("Y", "the caller asked for a restore");
}

}  // namespace reelix
