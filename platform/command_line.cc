/*
 * Keeps one module-wide command tail that both setters replace whole; CommandTail returns a
 * reference to it, so a later set shows through.
 */
#include "platform/command_line.h"

#include "platform/state_reset.h"

namespace lintel {

namespace {
std::string commandTail;
const StateReset commandTailReset{ToDefaults(commandTail)};
}  // namespace

void SetCommandTail(int argc, char** argv) {
  std::string tail;
  // Index 0, the program's name, is skipped.
  for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
  commandTail = tail;
}

void SetCommandTail(const std::string& tail) { commandTail = tail; }

const std::string& CommandTail() { return commandTail; }

}  // namespace lintel
