// The program's command line: the long options, taken from the arguments
// first, and the command tail the start-up reads (the other arguments joined
// by blanks). The tail's own "/n" option can never be taken for one of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lintel {

struct CommandLine {
  std::string tail;          // the arguments that are no long option, joined by blanks
  std::string dropFilePath;  // --dropfile; empty when not given
  std::optional<std::string> console;  // --console: a terminal's path, "stdio" or "none"
  bool escape255 = false;              // --escape-255
  bool check = false;  // --check: a dry run of the set-up
  std::optional<std::string> attach;  // --attach: the node's number, empty for the only call
  std::string user;                   // --user: whose calls --attach and --nodes look at
  bool nodes = false;                 // --nodes: list the calls that can be attached to
  bool help = false;
  bool version = false;
  std::string error;  // why the line cannot be used, e.g. "unknown option --x"; empty when sound
};

// Options may stand anywhere among the arguments (argv without the program
// name): --dropfile PATH or --dropfile=PATH, --console VALUE or
// --console=VALUE, --escape-255, --check, --attach [NODE] or --attach=NODE,
// --user NAME, --nodes, --help, --version, or any unambiguous prefix of them;
// "--" ends them. A word after a bare --attach is its node. Anything else that starts with "-" is an unknown
// option.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

void SetCommandLine(const CommandLine& line);
// A tail without options, as tests give it.
void SetCommandTail(const std::string& tail);
const std::string& CommandTail();
// The --dropfile path; empty when the configuration names the drop file.
const std::string& CommandDropFile();
// Settings that hosts without an environment of their own give as options;
// each option wins over its environment variable.
// Where the sysop's console goes: --console, else LINTEL_CONSOLE; empty when
// neither names it.
std::string ConsoleSetting();
// Whether each 255 sent on the standard streams goes out doubled:
// --escape-255, or LINTEL_ESCAPE_255=1.
bool Escape255Wanted();

}  // namespace lintel
