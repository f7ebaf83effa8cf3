#include "app/door_entry.h"
#include "lifecycle/error_trap.h"
#include "platform/command_line.h"
#include "platform/events.h"
#include "platform/real_services.h"

int main(int argc, char** argv) {
  lintel::SetCommandTail(argc, argv);
  lintel::InstallSignalHandlers();
  lintel::RealServices machine;
  lintel::InstallServices(machine.services());
  return lintel::RunProgram(reelix::RunReelix);
}
