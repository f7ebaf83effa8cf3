// The long options taken from the arguments before the start-up sees the
// command tail: where they may stand, their values, and what is refused.
#include "platform/basics/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lintel {
namespace {

// Options are taken out wherever they stand and the other arguments are joined with single blanks
// in their order, so "reelix.cfg" and "/3" around an option become "reelix.cfg /3". A value may
// follow as its own argument or after "=", and shortened names such as --drop and --he are
// accepted. Paths keep their case.
TEST(CommandLineTest, LongOptionsAndTheTailThatIsLeft) {
  struct {
    std::vector<std::string> args;
    const char* tail;
    const char* dropFile;
    bool help;
    bool version;
  } cases[] = {
      {{}, "", "", false, false},
      {{"reelix.cfg"}, "reelix.cfg", "", false, false},
      // The DOS option stays in the tail, where the start-up cuts it off.
      {{"C:\\DOORS\\RESTORE.CFG", "/5"}, "C:\\DOORS\\RESTORE.CFG /5", "", false, false},
      {{"restore.cfg/5"}, "restore.cfg/5", "", false, false},
      {{"reelix.cfg", "--dropfile", "/bbs/node1/door32.sys"}, "reelix.cfg", "/bbs/node1/door32.sys", false, false},
      {{"--dropfile=/bbs/Node2/DOOR.SYS", "reelix.cfg", "/3"}, "reelix.cfg /3", "/bbs/Node2/DOOR.SYS", false, false},
      {{"reelix.cfg", "--drop", "d.sys"}, "reelix.cfg", "d.sys", false, false},
      {{"reelix.cfg", "--console", "/dev/pts/3", "--escape-255"}, "reelix.cfg", "", false, false},
      {{"--check", "reelix.cfg", "--dropfile=d.sys"}, "reelix.cfg", "d.sys", false, false},
      {{"--help"}, "", "", true, false},
      {{"reelix.cfg", "--he"}, "reelix.cfg", "", true, false},
      {{"--version"}, "", "", false, true},
      // A lone "-" is an argument; "--" ends the options.
      {{"-"}, "-", "", false, false},
      {{"--", "--odd.cfg", "/2"}, "--odd.cfg /2", "", false, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    // Brackets show where each argument begins and ends, for example [--drop][d.sys].
    for (const std::string& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.tail, c.tail);
    EXPECT_EQ(line.dropFilePath, c.dropFile);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
  }
}

TEST(CommandLineTest, SettingsGivenAsOptionsWinOverTheEnvironment) {
  setenv("LINTEL_CONSOLE", "/dev/pts/9", 1);
  setenv("LINTEL_ESCAPE_255", "0", 1);
  // With no options given, both settings come from the environment, where "0" means not wanted.
  SetCommandLine(ParseCommandLine({"reelix.cfg"}));
  EXPECT_EQ(ConsoleSetting(), "/dev/pts/9");
  EXPECT_FALSE(Escape255Wanted());

  CommandLine line = ParseCommandLine({"--console=none", "reelix.cfg", "--escape-255", "/2"});
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.tail, "reelix.cfg /2");
  SetCommandLine(line);
  EXPECT_EQ(ConsoleSetting(), "none");
  EXPECT_TRUE(Escape255Wanted());
  // A new command line replaces the earlier one completely, so "stdio" takes over from "none".
  SetCommandLine(ParseCommandLine({"--console", "stdio", "reelix.cfg"}));
  EXPECT_EQ(ConsoleSetting(), "stdio");

  unsetenv("LINTEL_CONSOLE");
  setenv("LINTEL_ESCAPE_255", "1", 1);
  // Setting just the tail drops the options as well: the console setting is empty again, and the
  // escape setting comes from the environment.
  SetCommandTail("reelix.cfg");
  EXPECT_EQ(ConsoleSetting(), "");
  EXPECT_TRUE(Escape255Wanted());
  // The environment and the command line belong to the whole process, so both are cleared for the
  // tests that follow.
  unsetenv("LINTEL_ESCAPE_255");
  SetCommandTail("");
}

// The message quotes the argument exactly as given, including its value and bytes that are not
// valid UTF-8. An empty value after "=" counts as missing, and a switch that takes none refuses
// even "=1". An unknown option is an error even when --help comes after it.
TEST(CommandLineTest, UnknownOptionsAndMissingValuesAreErrors) {
  struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"reelix.cfg", "--bogus=1", "--help"}, "unknown option --bogus=1"},
      {{"-x", "reelix.cfg"}, "unknown option -x"},
      {{"reelix.cfg", "-\xc3\xa9"}, "unknown option -\xc3\xa9"},  // -é in UTF-8
      {{"reelix.cfg", "-\xe9"}, "unknown option -\xe9"},
      {{"reelix.cfg", "-xy"}, "unknown option -xy"},
      {{"reelix.cfg", "--dropfile", "door.sys", "-\xc3\xa9x"}, "unknown option -\xc3\xa9x"},
      {{"reelix.cfg", "--dropfile"}, "option --dropfile needs a path"},
      {{"reelix.cfg", "--dropfile="}, "option --dropfile needs a path"},
      {{"reelix.cfg", "--console"}, "option --console needs a value"},
      {{"reelix.cfg", "--console="}, "option --console needs a value"},
      {{"--escape-255=1"}, "option --escape-255=1 takes no value"},
      {{"--help=yes"}, "option --help=yes takes no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
  }
}

// A drop file from an earlier command line must not carry over to a tail set later.
TEST(CommandLineTest, SetTailClearsAnEarlierDropFile) {
  CommandLine line = ParseCommandLine({"reelix.cfg", "--dropfile", "door32.sys"});
  SetCommandLine(line);
  EXPECT_EQ(CommandTail(), "reelix.cfg");
  EXPECT_EQ(CommandDropFile(), "door32.sys");
  SetCommandTail("other.cfg");
  EXPECT_EQ(CommandTail(), "other.cfg");
  EXPECT_EQ(CommandDropFile(), "");
  SetCommandTail("");
}

TEST(CommandLineTest, AttachTakesItsNodeEitherWayAndNodesListsCalls) {
  struct {
    std::vector<std::string> args;
    // Three states are told apart: nullopt when --attach is not given, an empty string when it
    // comes without a node, and otherwise the node's text.
    std::optional<std::string> attach;
    std::string user;
    bool nodes;
  } const cases[] = {
      {{"--attach"}, "", "", false},
      {{"--attach", "3"}, "3", "", false},
      {{"--attach=3"}, "3", "", false},
      {{"--attach", "3-1234", "--user", "bbs"}, "3-1234", "bbs", false},
      {{"--user=bbs", "--nodes"}, std::nullopt, "bbs", true},
      {{"--nod"}, std::nullopt, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.attach, c.attach);
    EXPECT_EQ(line.user, c.user);
    EXPECT_EQ(line.nodes, c.nodes);
    // The node and user name are consumed as option values, so nothing may be left in the tail.
    EXPECT_EQ(line.tail, "");
  }
  // --nodes does not excuse a --user without its name.
  EXPECT_EQ(ParseCommandLine({"--nodes", "--user"}).error, "option --user needs a name");
}

}  // namespace
}  // namespace lintel
