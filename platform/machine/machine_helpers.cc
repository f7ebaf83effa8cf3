#include "platform/machine/machine_helpers.h"

#include "platform/basics/files.h"
#include "platform/basics/state_reset.h"
#include "platform/machine/processes.h"
#include "platform/machine/services.h"
#include "platform/terminal/ansi_interpreter.h"

namespace lintel {

void WaitSeconds(uint16_t n) {
  if (n == 0) return;
  Services& services = CurrentServices();
  if (services.console != nullptr) services.console->Present(LocalScreen());
  services.clock->Sleep(n * 18 / 18.2);
}

int16_t FileMissing(const std::string& name) {
  if (name.empty()) return -1;
  return PathExists(name) ? 0 : -1;
}

void GetDosVersion(int16_t& major, int16_t& minor) {
  int systemMajor = 0;
  int systemMinor = 0;
  OperatingSystemVersion(systemMajor, systemMinor);
  if (systemMajor == 0) {
    systemMajor = 1;
    systemMinor = 0;
  }
  major = static_cast<int16_t>(systemMajor);
  minor = static_cast<int16_t>(systemMinor);
}

namespace {
// The console driver keeps a half-received sequence and its colour between
// writes.
AnsiInterpreter consoleDriver;
const StateReset consoleDriverReset{ToDefaults(consoleDriver)};
}  // namespace

void DosWrite(const std::string& text) { consoleDriver.Write(LocalScreen(), text); }

int16_t ColorAttribute(int16_t foreground, int16_t background) {
  return static_cast<int16_t>(foreground + (background & 15) * 16);
}

}  // namespace lintel
