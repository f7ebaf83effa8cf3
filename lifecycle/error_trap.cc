/*
 * Turns a run-time error into a screen message, a log line and exit status 1. RunProgram runs the
 * main line through RunGuarded, which passes an error to OnRunTimeError once
 * ArmRunTimeErrorHandler has been called. That draws the banner and enters ErrorTrap, which logs,
 * closes the serial line, reports and throws ProgramEnd. RunGuarded catches ProgramEnd and returns
 * its status.
 */
#include "lifecycle/run_guard.h"
#include "lintel/lifecycle/error_trap.h"

#include <map>

#include "platform/basics/files.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/state_reset.h"
#include "platform/machine/big_text.h"
#include "platform/machine/machine_helpers.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "platform/machine/wait.h"

namespace lintel {

namespace {

// Read by RunGuarded when an error arrives; while it is false the error is only reported, with no
// banner and no log line.
bool handlerArmed = false;
const StateReset handlerArmedReset{ToDefaults(handlerArmed)};

// Codes may have gaps: 21 has no entry, so ErrorMessageText answers "Undefined error" for it.
const std::map<int16_t, const char*> kMessages = {
    {1, "NEXT without FOR"},
    {2, "Syntax Error"},
    {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},
    {5, "Illegal Function Call"},
    {6, "Overflow"},
    {7, "Out of Memory"},
    {8, "Undefined line number"},
    {9, "Subscript out of range"},
    {10, "Duplicate Definition"},
    {11, "Division by Zero"},
    {12, "Illegal direct"},
    {13, "Type mismatch"},
    {14, "Out of String Space"},
    {15, "String too long"},
    {16, "String formula too complex"},
    {17, "Can't continue"},
    {18, "Undefined user function"},
    {19, "No RESUME"},
    {20, "RESUME without error"},
    {22, "Missing operand"},
    {23, "Line buffer overflow"},
    {24, "Device Timeout"},
    {25, "Device fault"},
    {26, "FOR without NEXT"},
    {27, "Out of Paper"},
    {29, "WHILE without WEND"},
    {30, "WEND without WHILE"},
    {39, "CASE ELSE expected"},
    {40, "Variable required"},
    {50, "FIELD overflow"},
    {51, "Internal error"},
    {52, "Bad File Name or Number"},
    {53, "File not found"},
    {54, "Bad File Mode"},
    {55, "File already OPEN"},
    {56, "FIELD statement active."},
    {57, "Device I/O Error"},
    {58, "File Already Exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input Past End"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {66, "Direct statement in file"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {69, "Communication buffer overflow"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk media error"},
    {73, "Advanced feature unavailable"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
};

// The error screen stays up for the sysop to read (a local key ends it
// early); on a headless console nobody can, and the door ends at once.
void HoldErrorScreen(double seconds) {
  // With no console, or one that is not drawn, this returns without waiting.
  LocalConsole* console = CurrentServices().console;
  if (console != nullptr && console->Drawn()) WaitForLocalKey(seconds);
}

// A number as the log writes it: its sign or a blank, the digits, a blank.
std::string NumberField(int16_t n) {
  return (n < 0 ? "" : " ") + std::to_string(n) + " ";
}

}  // namespace

std::string ErrorMessageText(int16_t code) {
  auto found = kMessages.find(code);
  return found == kMessages.end() ? "Undefined error" : found->second;
}

std::string ErrorLogLine(int16_t code, int16_t location) {
  return "Lintel: ERROR # " + NumberField(code) + " in Line" + NumberField(location) + " ON " +
         DateText() + " AT " + TimeText() + "\r\n";
}

// Code 53 with subject "A.CFG" gives "A.CFG: File not found (error 53)"; an empty subject drops
// the prefix and its colon.
std::string FailureText(int16_t code, const std::string& subject) {
  return (subject.empty() ? "" : subject + ": ") + ErrorMessageText(code) + " (error " +
         std::to_string(code) + ")";
}

// Never returns: it ends by throwing ProgramEnd, so callers up to RunGuarded must let that
// exception pass.
void ErrorTrap(const int16_t& code, const int16_t& location, const std::string& subject) {
  ScreenModel& screen = LocalScreen();
  screen.SetColor(28, 0);
  screen.Write("\a");
  screen.NewLine();
  screen.Write(ErrorMessageText(code));
  screen.SetColor(15, 0);
  screen.Write("  Aborting.......");
  screen.NewLine();
  HoldErrorScreen(2);
  screen.Write("\a");
  std::string line = ErrorLogLine(code, location);
  std::string logFailure;
  // A log that cannot be written must not stop the shutdown, so the error is kept as text and told
  // after the serial line is closed. That text includes the log line itself, so its details are
  // not lost.
  try {
    AppendToFile("LINTEL.ERR", line);
  } catch (const RunTimeError& logError) {
    logFailure = "Lintel: cannot write LINTEL.ERR (error " + std::to_string(logError.code) +
                 "): " + line;
  }
  // The host gets its line back with the settings it had.
  SerialClose();
  if (LocalConsole* console = CurrentServices().console) console->Present(screen);
  if (!logFailure.empty()) TellSysop(logFailure);
  ReportFailure(FailureText(code, subject) +
                (logFailure.empty() ? "; logged in LINTEL.ERR" : "; LINTEL.ERR cannot be written"));
  // Thrown, not exited, so the stack unwinds and RunProgram still flushes the serial output.
  throw ProgramEnd{1};
}

// On a drawn console the banner is held for up to 5 seconds before ErrorTrap adds its message and
// holds for up to 2 more.
void OnRunTimeError(const RunTimeError& error) {
  ScreenModel& screen = LocalScreen();
  screen.ClearAll();
  DrawBigText("ERROR!", "", 8, 15, static_cast<uint8_t>(ColorAttribute(12, 0)));
  HoldErrorScreen(5);
  ErrorTrap(error.code, error.location, error.subject);
}

void ArmRunTimeErrorHandler() { handlerArmed = true; }

namespace {

// Two nested try blocks are needed: ProgramEnd thrown from inside the inner handler can only be
// caught by the outer one. A main line that throws ProgramEnd itself takes the same way out.
int RunGuarded(const std::function<void()>& mainLine) {
  try {
    try {
      mainLine();
    } catch (const RunTimeError& error) {
      if (!handlerArmed) {
        ReportFailure(FailureText(error.code, error.subject));
        return 1;
      }
      OnRunTimeError(error);
    }
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  // Reached when the main line returns normally.
  return 0;
}

}  // namespace

int RunProgram(const std::function<void()>& mainLine) {
  int status = RunGuarded(mainLine);
  // Ends that do not close the line (an unknown drop file, an early error)
  // still leave the caller everything sent, before the line's settings go
  // back as the program lets it go.
  SerialFlushOutput();
  return status;
}

}  // namespace lintel
