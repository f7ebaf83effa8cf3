// The door's start-up: the command line and the configuration file, the
// drop-file reader, the local-or-remote decision, the sysop keys, the timer
// and the serial port. It returns only when the door is ready; every failure
// ends the program inside it.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

struct CommandOptions {
  std::string configPath;       // upper-cased, as the tail is read
  std::string configGivenPath;  // as given: opened, and named in messages
  int16_t comIrq = 0;
};

// The configuration path and the interrupt option of a command tail. The
// option is "/" and one character standing as its own word (as in
// "RESTORE.CFG /5"), or a "/" that ends the tail; a "/" inside a word belongs
// to the path, which on this system is made of them.
CommandOptions ParseCommandTail(const std::string& tail);

void DoorStartUp();

// What the sysop is told of a drop file whose name says no format.
std::string UnknownDropFileText();

// Reads the configuration's first four lines, which name the drop file and
// the host, and leaves the file open for ReadConfigItem.
void OpenConfiguration(const CommandOptions& options);

// The next delimited item of the configuration file, which the start-up
// leaves open after its fourth line: leading blanks skipped, ended by a comma
// or the line end. Reading past the end is a run-time error.
std::string ReadConfigItem();
void CloseConfigFile();

}  // namespace lintel
