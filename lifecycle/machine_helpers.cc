/*
 * Supplies PC-style helpers for waiting, big lettering, file checks, the system version and
 * console output. Drawing and DosWrite change the LocalScreen model; WaitSeconds presents that
 * model to the console before it sleeps.
 */
#include "lifecycle/machine_helpers.h"

#include "lifecycle/font8x8.h"
#include "platform/ansi_interpreter.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/services.h"
#include "platform/state_reset.h"

namespace lintel {

void WaitSeconds(uint16_t n) {
  if (n == 0) return;
  Services& services = CurrentServices();
  if (services.console != nullptr) services.console->Present(LocalScreen());
  // Counts 18 clock ticks a second at 18.2 ticks per real second, so n = 10 sleeps 180 / 18.2,
  // about 9.89 seconds.
  services.clock->Sleep(n * 18 / 18.2);
}

void DrawBigText(const std::string& text, const std::string& fill, int row, int column,
                 uint8_t attribute) {
  if (text.empty()) return;
  uint8_t fillChar = fill.empty() ? 219 : static_cast<uint8_t>(fill[0]);
  ScreenModel& screen = LocalScreen();
  for (int r = 0; r < 8; ++r) {
    for (size_t i = 0; i < text.size(); ++i) {
      uint8_t bits = FontRow(static_cast<uint8_t>(text[i]), r);
      for (int bit = 7; bit >= 0; --bit) {
        if (bits & (1 << bit)) {
          // Bit 7 is the leftmost dot: with column 15, the second letter's bit 7 lands in column
          // 23. Clear bits write nothing, so what was there shows through.
          screen.Put(row + r, column + 8 * static_cast<int>(i) + 7 - bit, fillChar, attribute);
        }
      }
    }
  }
}

// Returns -1 for missing and 0 for present; an empty name counts as missing.
int16_t FileMissing(const std::string& name) {
  if (name.empty()) return -1;
  return PathExists(name) ? 0 : -1;
}

void GetDosVersion(int16_t& major, int16_t& minor) {
  int systemMajor = 0;
  int systemMinor = 0;
  OperatingSystemVersion(systemMajor, systemMinor);
  // A major version of 0 is reported as 1.0.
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
  // Only the background is masked: foreground 7 on background 1 gives 23, and background 17 gives
  // the same.
  return static_cast<int16_t>(foreground + (background & 15) * 16);
}

}  // namespace lintel
