// A remote call started as Linux hosts start native doors: the caller's pty
// is the door's standard input, output and error, and no LINTEL_* is set.
// The caller gets the door and nothing of the sysop's: no status rows, and no
// key the caller sends is a sysop key. With LINTEL_CONSOLE naming another
// terminal (a tmux pane), the sysop's console is there, keys and all.
#include <fcntl.h>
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
TimeAndLevel WrittenBack(const DoorDirectory& door) {
  std::vector<std::string> lines = CrLfLines(door.Read("DOOR.SYS"));
  return {lines.at(14), lines.at(18)};
}

TEST(CallerOnStdioE2e, CallerGetsTheMenuAndNothingOfTheSysops) {
  DoorDirectory door;
  MakeRemoteCall(door);
  const TimeAndLevel before = WrittenBack(door);
  DoorRun run(door, {"reelix.cfg"},
              {.callerOnStdio = true, .environment = {"SHELL=" + MarkingShell(door)}});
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
  const TimeAndLevel after = WrittenBack(door);
  EXPECT_EQ(after.level, before.level);
  const int minutes = std::stoi(after.minutes);
  // The call itself may have crossed the clock's minute.
  EXPECT_TRUE(minutes == std::stoi(before.minutes) || minutes == std::stoi(before.minutes) - 1)
      << after.minutes;
}

TEST(CallerOnStdioE2e, SysopsConsoleOnLintelConsoleTerminal) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  DoorDirectory door;
  MakeRemoteCall(door);
  const TimeAndLevel before = WrittenBack(door);
  TmuxServer tmux;
  // The sysop's terminal: a pane whose program reads nothing, so every key
  // typed there goes to the door.
  const std::string fifo = door.Beside("pane.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int paneOutput = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(paneOutput, 0);
  ASSERT_TRUE(tmux.Run({"new-session", "-d", "-x", "80", "-y", "25", "-s", "sysop", "sleep 600"}));
  ASSERT_TRUE(tmux.Run({"pipe-pane", "-t", "sysop", "-O", "cat >> '" + fifo + "'"}));
  std::optional<std::string> paneTty = tmux.Run({"display-message", "-p", "-t", "sysop",
                                                 "#{pane_tty}"});
  ASSERT_TRUE(paneTty.has_value());
  const std::string terminal = paneTty->substr(0, paneTty->find('\n'));

  DoorRun run(door, {"reelix.cfg"},
              {.callerOnStdio = true,
               .environment = {"LINTEL_CONSOLE=" + terminal, "TERM=screen", "LC_ALL=C.UTF-8"}});
  ASSERT_TRUE(run.MeetProbe(true));
  ASSERT_TRUE(run.Await(kMenuPrompt));

  PaneWatch pane{tmux, "sysop", paneOutput};
  ASSERT_TRUE(pane.Await([](const std::string& screen) {
    std::vector<std::string> rows = Rows(screen);
    return rows.size() >= 25 && Has(screen, "Enter The Number Of Your Choice?") &&
           Has(rows[23], "SAM SYSOP") && Has(rows[24], "Sec(");
  })) << pane.screen;
  EXPECT_TRUE(Has(pane.screen, "(4) Exit Door?")) << pane.screen;

  // Up at the sysop's terminal: five minutes more, on the status row too.
  const std::string rowBefore = Rows(pane.screen)[24];
  ASSERT_TRUE(tmux.Run({"send-keys", "-t", "sysop", "Up"}));
  ASSERT_TRUE(pane.Await([&](const std::string& screen) {
    std::vector<std::string> rows = Rows(screen);
    return rows.size() >= 25 && rows[24] != rowBefore;
  })) << pane.screen;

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
  close(paneOutput);
}

}  // namespace
}  // namespace e2e
