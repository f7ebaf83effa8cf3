#include <iostream>
#include <vector>

#include "app/command_usage.h"
#include "app/door_entry.h"
#include "lifecycle/call_check.h"
#include "lifecycle/run_guard.h"
#include "lintel/lifecycle/error_trap.h"
#include "platform/basics/command_line.h"
#include "platform/machine/events.h"
#include "platform/machine/real_services.h"
#include "platform/screen/console_attach.h"

int main(int argc, char** argv) {
  // Before anything else: a host may start the door with the hang-up signals
  // ignored or blocked, and a hang-up must end the door at any moment.
  lintel::RestoreHangUpSignals();
  // Help, version and a bad command line are answered before anything
  // touches the terminal or looks for a configuration file.
  lintel::CommandLine line = lintel::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::cerr << "reelix: " << line.error << "\n" << reelix::kUsageText << std::flush;
    return 2;
  }
  if (line.help || line.version) {
    std::cout << (line.help ? reelix::kUsageText : reelix::kVersionText) << std::flush;
    return std::cout ? 0 : 1;  // a help that could not be written is no success
  }
  // The sysop's side of a call: no configuration, no call of its own.
  if (line.attach) return lintel::AttachToCall(*line.attach, line.user, std::cerr);
  if (line.nodes) return lintel::ListCalls(line.user, std::cout, std::cerr);
  lintel::SetCommandLine(line);
  lintel::RealServices machine;
  if (line.check) {
    // The clock alone: a check opens no line, draws no console, logs nothing.
    lintel::InstallServices(lintel::Services{.clock = machine.services().clock});
    return lintel::CheckCallSetUp(std::cout);
  }
  lintel::InstallSignalHandlers();
  lintel::InstallServices(machine.services());
  return lintel::RunProgram(reelix::RunReelix);
}
