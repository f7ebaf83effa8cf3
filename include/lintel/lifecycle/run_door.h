// The one entry of a door built on the framework: its main is
//
//   int main(int argc, char** argv) {
//     return lintel::RunDoor(argc, argv, {.name = "mydoor", .usage = kUsage,
//                                         .version = "MyDoor 1.0\n"}, MyDoor);
//   }
//
// and everything between the process's start and its exit status is the
// framework's: the hang-up signals, the command line, --help, --version,
// --check, --attach and --nodes, the machine's real services and the error
// trap around the door's entry.
#pragma once

#include <functional>
#include <string>

namespace lintel {

// What the door says of itself on its command line.
struct DoorCommand {
  std::string name;     // the program's name, first on an error line: "mydoor: unknown option --x"
  std::string usage;    // printed by --help, and after the error line of an unusable command line
  std::string version;  // printed by --version
};

// Runs one call of the door and returns the process's exit status:
// 0 after --help or --version (1 if standard output cannot take them), 2 for
// an unusable command line (its error line and the usage on standard error),
// the status of --check, --attach and --nodes, and otherwise the end of
// entry: 0 after ExitDoor, 1 after the error trap or a start-up that failed.
// entry calls DoorStartUp first and ends through ExitDoor; it runs with the
// real line, console and clock installed and the hang-up signals caught.
int RunDoor(int argc, char** argv, const DoorCommand& command, const std::function<void()>& entry);

}  // namespace lintel
