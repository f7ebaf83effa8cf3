/*
 * Keeps the one installed set of service pointers and the local screen model, and forwards
 * requests about the sysop's console, the caller's line and the log to them. The forwarding
 * functions test their pointer first, so a service left out means a skipped step, a default or
 * standard error instead. InstallServices has to run before these calls can reach a real service.
 */
#include "platform/machine/services.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/basics/state_reset.h"

namespace lintel {

namespace {
Services installed;
ScreenModel screen;
const StateReset screenReset{ToDefaults(screen)};
}  // namespace

Services& CurrentServices() { return installed; }
// Copies only the pointers; the services themselves stay the installer's and must outlive their
// use here.
void InstallServices(const Services& services) { installed = services; }
ScreenModel& LocalScreen() { return screen; }

void PlaceSysopConsoleBeforeTheCall() {
  if (installed.sysop != nullptr) installed.sysop->PlaceBeforeTheCall();
}

void PlaceSysopConsole(bool localCall) {
  if (installed.sysop == nullptr) return;
  const SerialLine* line = localCall ? nullptr : installed.serial;
  // A local call or a missing line gives -1, and the callerFd test below then keeps the null line
  // from being dereferenced.
  int callerFd = line == nullptr ? -1 : line->InputFd();
  // Only a line the door opened itself can be opened again: a named device.
  installed.sysop->PlaceFor(localCall, callerFd, callerFd >= 0 && line->Reopenable());
}

void OfferSysopConsole(std::function<CallListing()> describe) {
  if (installed.sysop != nullptr) installed.sysop->OfferToConsoles(std::move(describe));
}

std::string LineAndConsole() {
  std::string line = installed.serial != nullptr && installed.serial->InputFd() >= 0
                         ? installed.serial->Description()
                         : "";
  std::string console = installed.sysop != nullptr ? installed.sysop->Where() : "";
  return "line " + (line.empty() ? "none" : line) + ", console " +
         (console.empty() ? "none" : console);
}

CallerLine FindCallerLine(const CallFacts& call) {
  DescriptorFacts found;
  if (installed.lookAtDescriptors != nullptr) found = installed.lookAtDescriptors(call);
  return ChooseCallerLine(call, found);
}

void TellSysop(const std::string& message) {
  if (installed.sysop != nullptr) {
    installed.sysop->Tell(message);
  } else {
    std::fputs(message.c_str(), stderr);
  }
}

void LogToSystem(LogLevel level, const std::string& line) {
  if (installed.log != nullptr) installed.log->Write(level, LogSafe(line));
}

void ReportFailure(const std::string& what) {
  TellSysop(std::string(program_invocation_short_name) + ": " + LogSafe(what) + "\n");
  // Passes the raw text because LogToSystem does its own escaping.
  LogToSystem(LogLevel::Error, what);
}

}  // namespace lintel
