// The machine services in use. main installs the real ones; tests install
// fakes. Everything else reaches the machine only through these.
#pragma once

#include <functional>
#include <string>

#include "platform/basics/system_log.h"
#include "platform/line/serial_line.h"
#include "platform/machine/caller_line.h"
#include "platform/machine/clock.h"
#include "platform/machine/processes.h"
#include "platform/screen/local_console.h"
#include "platform/screen/sysop_terminal.h"
#include "platform/terminal/screen_model.h"

namespace lintel {

struct Services {
  SerialLine* serial = nullptr;
  LocalConsole* console = nullptr;
  Clock* clock = nullptr;
  ProcessRunner* processes = nullptr;
  SysopTerminal* sysop = nullptr;  // none in tests: nothing to place, reports on standard error
  // What the process's own descriptors say about the caller's line; none in
  // tests: nothing found.
  DescriptorFacts (*lookAtDescriptors)(const CallFacts& call) = nullptr;
  SystemLog* log = nullptr;  // none: nothing logged
};

Services& CurrentServices();
void InstallServices(const Services& services);

// Opens a console named by a terminal's path before anything of the call is
// read, so that the start-up's failure screens are drawn there.
void PlaceSysopConsoleBeforeTheCall();
// Puts the sysop's console where it belongs now that the call is known: after
// the caller's line has been opened, before anything is drawn for the call.
// localCall: no caller is on any line.
void PlaceSysopConsole(bool localCall);
// After PlaceSysopConsole: lets a sysop's console attach to a call whose
// console is not drawn on a terminal (see console_socket.h).
void OfferSysopConsole(std::function<CallListing()> describe);
// The caller's line and the console as the call has them, for the system
// log: "LINE, CONSOLE".
std::string LineAndConsole();
// Where the caller of this call is.
CallerLine FindCallerLine(const CallFacts& call);
// A message for the sysop outside the screen (standard error), dropped when
// standard error is the caller's line.
void TellSysop(const std::string& message);

// One line in the system log, its control characters escaped.
void LogToSystem(LogLevel level, const std::string& line);
// A failure, told outside the screen: "PROGRAM: what" on standard error
// (unless that is the caller's line) and in the system log.
void ReportFailure(const std::string& what);

// The one local screen model.
ScreenModel& LocalScreen();

}  // namespace lintel
