#include "platform/basics/command_line.h"

#include <getopt.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/basics/state_reset.h"

namespace lintel {

namespace {

CommandLine commandLine;
const StateReset commandLineReset{ToDefaults(commandLine)};

enum OptionCode {
  kArgument = 1, kDropFile = 256, kConsole, kEscape255, kCheck, kHelp, kVersion, kAttach, kUser, kNodes
};

const option kLongOptions[] = {
    {"dropfile", required_argument, nullptr, kDropFile},
    {"console", required_argument, nullptr, kConsole},
    {"escape-255", no_argument, nullptr, kEscape255},
    {"check", no_argument, nullptr, kCheck},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"attach", optional_argument, nullptr, kAttach},
    {"user", required_argument, nullptr, kUser},
    {"nodes", no_argument, nullptr, kNodes},
    {nullptr, 0, nullptr, 0},
};

void AddToTail(CommandLine& line, const char* word) {
  line.tail += (line.tail.empty() ? "" : " ") + std::string(word);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  // getopt_long takes writable C strings, so it works on a copy; the
  // program name only fills slot 0 (getopt prints nothing here).
  std::vector<std::string> words = {"reelix"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  CommandLine line;
  // "-": other arguments come back in place, so the tail keeps its order;
  // ":": a missing argument is told apart, and getopt prints nothing itself.
  optind = 0;  // a full restart of getopt's state on every parse
  opterr = 0;
  while (line.error.empty()) {
    // The word getopt takes up next: no letter is a short option, so an
    // unknown one is always a word's first letter, named by its whole word.
    const int word = optind == 0 ? 1 : optind;
    const int code = getopt_long(argc, argv.data(), "-:", kLongOptions, nullptr);
    if (code == -1) break;
    switch (code) {
      case kArgument: AddToTail(line, optarg); break;
      case kDropFile:
        line.dropFilePath = optarg;
        if (line.dropFilePath.empty()) line.error = "option --dropfile needs a path";
        break;
      case kConsole:
        line.console = optarg;
        if (line.console->empty()) line.error = "option --console needs a value";
        break;
      case kEscape255: line.escape255 = true; break;
      case kCheck: line.check = true; break;
      case kHelp: line.help = true; break;
      case kVersion: line.version = true; break;
      case kAttach: line.attach = optarg != nullptr ? optarg : ""; break;
      case kUser: line.user = optarg; break;
      case kNodes: line.nodes = true; break;
      case ':':
        line.error = std::string("option ") + argv[optind - 1] +
                     (optopt == kConsole ? " needs a value" : optopt == kUser ? " needs a name" : " needs a path");
        break;
      default:
        // optopt is a long option's code when it was given a value it
        // takes none; otherwise the option is unknown, short or long.
        if (optopt >= kDropFile) {
          line.error = std::string("option ") + argv[optind - 1] + " takes no value";
        } else {
          line.error = std::string("unknown option ") + argv[word];
        }
        break;
    }
  }
  // The words after "--".
  if (line.error.empty()) {
    for (int i = optind; i < argc; ++i) AddToTail(line, argv[i]);
  }
  // getopt takes an optional value only after "=".
  if (line.attach && line.attach->empty()) line.attach = std::exchange(line.tail, "");
  return line;
}

void SetCommandLine(const CommandLine& line) { commandLine = line; }

void SetCommandTail(const std::string& tail) {
  commandLine = CommandLine{};
  commandLine.tail = tail;
}

const std::string& CommandTail() { return commandLine.tail; }

const std::string& CommandDropFile() { return commandLine.dropFilePath; }

std::string ConsoleSetting() {
  if (commandLine.console) return *commandLine.console;
  const char* setting = std::getenv("LINTEL_CONSOLE");
  return setting != nullptr ? setting : "";
}

bool Escape255Wanted() {
  if (commandLine.escape255) return true;
  const char* setting = std::getenv("LINTEL_ESCAPE_255");
  return setting != nullptr && std::string_view(setting) == "1";
}

}  // namespace lintel
