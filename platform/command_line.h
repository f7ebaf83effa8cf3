// The program's command line: the long options, taken from the arguments
// first, and the command tail the start-up reads (the other arguments joined
// by blanks). The tail's own "/n" option can never be taken for one of them.
#pragma once

#include <string>
#include <vector>

namespace lintel {

struct CommandLine {
  std::string tail;          // the arguments that are no long option, joined by blanks
  std::string dropFilePath;  // --dropfile; empty when not given
  bool help = false;
  bool version = false;
  std::string error;  // why the line cannot be used, e.g. "unknown option --x"; empty when sound
};

// Options may stand anywhere among the arguments (argv without the program
// name): --dropfile PATH or --dropfile=PATH, --help, --version, or any
// unambiguous prefix of them; "--" ends them. Anything else that starts with
// "-" is an unknown option.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

void SetCommandLine(const CommandLine& line);
// A tail without options, as tests give it.
void SetCommandTail(const std::string& tail);
const std::string& CommandTail();
// The --dropfile path; empty when the configuration names the drop file.
const std::string& CommandDropFile();

}  // namespace lintel
