#include "lintel/lifecycle/run_door.h"

#include <iostream>
#include <vector>

#include "lifecycle/call_check.h"
#include "lifecycle/run_guard.h"
#include "platform/basics/command_line.h"
#include "platform/machine/events.h"
#include "platform/machine/real_services.h"
#include "platform/screen/console_attach.h"

namespace lintel {

int RunDoor(int argc, char** argv, const DoorCommand& command, const std::function<void()>& entry) {
  // Before anything else: a host may start the door with the hang-up signals
  // ignored or blocked, and a hang-up must end the door at any moment.
  RestoreHangUpSignals();
  // Help, version and a bad command line are answered before anything
  // touches the terminal or looks for a configuration file.
  CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::cerr << command.name << ": " << line.error << "\n" << command.usage << std::flush;
    return 2;
  }
  if (line.help || line.version) {
    std::cout << (line.help ? command.usage : command.version) << std::flush;
    return std::cout ? 0 : 1;  // a help that could not be written is no success
  }
  // The sysop's side of a call: no configuration, no call of its own.
  if (line.attach) return AttachToCall(command.name, *line.attach, line.user, std::cerr);
  if (line.nodes) return ListCalls(command.name, line.user, std::cout, std::cerr);
  SetCommandLine(line);
  RealServices machine;
  if (line.check) {
    // The clock alone: a check opens no line, draws no console, logs nothing.
    InstallServices(Services{.clock = machine.services().clock});
    return CheckCallSetUp(std::cout);
  }
  InstallSignalHandlers();
  InstallServices(machine.services());
  return RunProgram(entry);
}

}  // namespace lintel
