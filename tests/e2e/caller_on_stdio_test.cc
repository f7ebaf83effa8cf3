// Calls started as Linux hosts start native doors: the caller's pty is the
// door's standard input, output and error, and no LINTEL_* is set, whether
// the drop file says remote or, as several hosts write it, local. The caller
// gets the door and nothing of the sysop's: no status rows, and no key the
// caller sends is a sysop key. With LINTEL_CONSOLE naming another terminal (a
// tmux pane), the sysop's console is there, keys and all.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"
#include "e2e/sysop_pane.h"
#include "e2e/tmux_pane.h"

namespace e2e {
namespace {

constexpr const char* kMenuPrompt = "Enter The Number Of Your Choice? ";
constexpr const char* kShellMark = "shell.ran";

// A $SHELL that leaves a mark: the shell key must never run it for the caller.
std::string MarkingShell(const DoorDirectory& door) {
  const std::string path = door.Beside("shell").string();
  std::ofstream(path) << "#!/bin/sh\ntouch " << door.Beside(kShellMark).string() << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

// DOOR.SYS lines 15 (security level) and 19 (minutes left) as written back.
struct TimeAndLevel {
  std::string level;
  std::string minutes;
};
TimeAndLevel WrittenBack(const DoorDirectory& door, const std::string& dropFile = "DOOR.SYS",
                         size_t levelLine = 15, size_t minutesLine = 19) {
  std::vector<std::string> lines = CrLfLines(door.Read(dropFile));
  return {lines.at(levelLine - 1), lines.at(minutesLine - 1)};
}


// A pair of connected sockets the test holds both ends of, as a host holds
// the caller's socket that it bridges to the door's pty.
struct HostsSocket {
  HostsSocket() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0); }
  ~HostsSocket() {
    close(ends[0]);
    close(ends[1]);
  }
  int ends[2] = {-1, -1};  // the door's, the caller's
};

// Hosts put remote callers on the door's standard streams with a drop file
// that says remote, or local (several write local for every caller there):
// either way the caller gets the door and nothing of the sysop's, whatever
// the console setting or the terminal type.
TEST(CallerOnStdioE2e, CallerGetsTheMenuAndNothingOfTheSysops) {
  constexpr int kHostsSocketAt = 7;
  struct Case {
    const char* name;
    const char* door32Handle;  // nullptr: the sample DOOR.SYS
    bool remote;
    std::vector<std::string> environment;
    bool hostsSocket = false;  // line 2 names a socket the host holds and bridges
  };
  const std::vector<Case> cases = {
      {"remote DOOR.SYS", nullptr, true, {}},
      {"local DOOR.SYS (COM0:)", nullptr, false, {}},
      {"local DOOR.SYS, LINTEL_CONSOLE=none", nullptr, false, {"LINTEL_CONSOLE=none"}},
      {"local DOOR.SYS, a terminal type terminfo may not know", nullptr, false, {"TERM=pc3"}},
      {"DOOR32.SYS 0 and -1", "-1", false, {}},
      {"DOOR32.SYS 0 and -1, LINTEL_CONSOLE=none", "-1", false, {"LINTEL_CONSOLE=none"}},
      {"DOOR32.SYS 0 and -1, TERM=pc3", "-1", false, {"TERM=pc3"}},
      {"DOOR32.SYS 0 and the host's bridged socket", "7", false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorDirectory door;
    if (c.remote) MakeRemoteCall(door);
    // As hosts write it for a caller on the standard streams: comm type 0 whatever the call.
    if (c.door32Handle != nullptr) WriteDoor32Sys(door, "0", c.door32Handle, "\r\n");
    const std::string dropFile = c.door32Handle != nullptr ? "door32.sys" : "DOOR.SYS";
    const size_t levelLine = c.door32Handle != nullptr ? 8 : 15;
    const size_t minutesLine = c.door32Handle != nullptr ? 9 : 19;
    const TimeAndLevel before = WrittenBack(door, dropFile, levelLine, minutesLine);
    const std::string lineOne = CrLfLines(door.Read(dropFile)).at(0);
    HostsSocket socket;
    if (c.hostsSocket) {
      ASSERT_EQ(write(socket.ends[1], "host", 4), 4);
    }
    std::vector<std::string> environment = c.environment;
    environment.push_back("SHELL=" + MarkingShell(door));
    DoorRun run(door, {"reelix.cfg"},
                {.callerOnStdio = true,
                 .environment = environment,
                 .handed = c.hostsSocket ? socket.ends[0] : -1,
                 .handedAt = kHostsSocketAt});
    ASSERT_TRUE(run.MeetProbe(true));
    ASSERT_TRUE(run.Await(kMenuPrompt));

    // At the restore request's last question every key but Y and N asks again,
    // so the sequences of the sysop's keys can be typed there: as a terminal
    // sends them, and in the PC keyboard's form (0 and the scan code).
    run.Type("3");
    ASSERT_TRUE(run.Await("Download? >"));
    run.Type("TAPE.ZIP\r");
    ASSERT_TRUE(run.Await("of File? >"));
    run.Type("12\r");
    ASSERT_TRUE(run.Await("Is This Correct?"));
    const std::vector<std::string> kSysopKeys = {
        "\x1b[15~", "\x1b[[E", std::string("\0?", 2),              // F5, the shell
        "\x1b[21~", std::string("\0D", 2),                        // F10, chat
        "\x1b[19~", std::string("\0B", 2),                        // F8, drop to the host
        "\x1b[A", "\x1bOA", std::string("\0H", 2),                 // Up, +5 minutes
        "\x1b[B", std::string("\0P", 2),                          // Down
        "\x1b[C", "\x1b[D", std::string("\0M", 2), std::string("\0K", 2),  // Right, Left
        "\x1bx", std::string("\0-", 2), std::string("\0" "1", 2),  // Alt-X, Alt-N
    };
    for (const std::string& key : kSysopKeys) run.Type(key);
    // Alt-N as a terminal sends it ends the list: its "n" answers the question.
    run.Type("\x1bn");
    ASSERT_TRUE(run.Await(kMenuPrompt));
    run.Type("4");
    ASSERT_TRUE(run.Await("Thank you for using Reelix"));
    ASSERT_TRUE(run.ExitsWith(0));

    const std::string seen = Visible(run.received());
    for (const char* sysopsOnly : {"Sysop has exited", "Sysop CHAT", "Times On=", "Sec("}) {
      EXPECT_FALSE(Has(seen, sysopsOnly)) << sysopsOnly << "\n" << Printable(seen);
    }
    EXPECT_FALSE(std::filesystem::exists(door.Beside(kShellMark)));
    const TimeAndLevel after = WrittenBack(door, dropFile, levelLine, minutesLine);
    EXPECT_EQ(after.level, before.level);
    const int minutes = std::stoi(after.minutes);
    // The call itself may have crossed the clock's minute.
    EXPECT_TRUE(minutes == std::stoi(before.minutes) || minutes == std::stoi(before.minutes) - 1)
        << after.minutes;
    EXPECT_EQ(CrLfLines(door.Read(dropFile)).at(0), lineOne) << "written back as the host wrote it";
    if (c.hostsSocket) {
      // The host's socket is left alone: nothing sent on it, nothing read from it.
      char got[8];
      EXPECT_EQ(recv(socket.ends[1], got, sizeof got, MSG_DONTWAIT), -1);
      EXPECT_EQ(recv(socket.ends[0], got, sizeof got, MSG_DONTWAIT), 4);
    }
  }
}

TEST(CallerOnStdioE2e, SysopsConsoleOnLintelConsoleTerminal) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  DoorDirectory door;
  MakeRemoteCall(door);
  const TimeAndLevel before = WrittenBack(door);
  SysopPane sysop(door);
  ASSERT_FALSE(sysop.terminal().empty());
  const std::string terminal = sysop.terminal();

  DoorRun run(door, {"reelix.cfg"},
              {.callerOnStdio = true,
               .environment = {"LINTEL_CONSOLE=" + terminal, "TERM=screen", "LC_ALL=C.UTF-8"}});
  ASSERT_TRUE(run.MeetProbe(true));
  ASSERT_TRUE(run.Await(kMenuPrompt));

  PaneWatch& pane = sysop.watch();
  ASSERT_TRUE(pane.Await([](const std::string& screen) {
    std::vector<std::string> rows = Rows(screen);
    return rows.size() >= 25 && Has(screen, "Enter The Number Of Your Choice?") &&
           Has(rows[23], "SAM SYSOP") && Has(rows[24], "Sec(");
  })) << pane.screen;
  EXPECT_TRUE(Has(pane.screen, "(4) Exit Door?")) << pane.screen;

  // Up at the sysop's terminal: five minutes more, on the status row too.
  ASSERT_TRUE(pane.AwaitRowChangedBy(24, [&] { return sysop.Keys("Up"); })) << pane.screen;

  run.Type("4");
  ASSERT_TRUE(run.Await("Thank you for using Reelix"));
  ASSERT_TRUE(run.ExitsWith(0));
  EXPECT_FALSE(Has(Visible(run.received()), "Sec(")) << "the status rows stay on the console";
  const int gained = std::stoi(WrittenBack(door).minutes) - std::stoi(before.minutes);
  EXPECT_TRUE(gained == 5 || gained == 4) << gained;
  EXPECT_EQ(WrittenBack(door).level, before.level);
  // The console's last frame stays on the sysop's terminal.
  EXPECT_TRUE(pane.Await([](const std::string& screen) {
    return Has(screen, "Thank you for using Reelix");
  })) << pane.screen;
}

}  // namespace
}  // namespace e2e
