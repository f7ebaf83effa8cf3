// A sysop's console attached to a running call: reelix --attach in a tmux
// pane of the sysop's draws the call's console there and hands the keys to
// it, as a named console does; the shell runs in the pane; --nodes lists the
// calls. Each test has a run directory of its own.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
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

std::string RunDirectory(const DoorDirectory& door) { return door.Beside("run").string(); }

// A remote call on the caller's pty, node as the drop file says, at the menu.
std::unique_ptr<DoorRun> StartCall(const DoorDirectory& door, const std::string& node,
                                   std::vector<std::string> environment = {}) {
  MakeRemoteCall(door);
  door.SetLine("DOOR.SYS", 4, node);
  environment.push_back("LINTEL_RUN_DIR=" + RunDirectory(door));
  return std::make_unique<DoorRun>(door, std::vector<std::string>{"reelix.cfg"},
                                   DoorRunOptions{.callerOnStdio = true, .environment = environment});
}

struct CommandResult {
  int status = -1;
  std::string output;  // standard output and error
};

// reelix with arguments, run by the shell, its run directory the door's.
CommandResult Reelix(const DoorDirectory& door, const std::string& arguments) {
  const std::string output = door.Beside("command.out").string();
  const std::string line = "LINTEL_RUN_DIR='" + RunDirectory(door) + "' " REELIX_BINARY " " +
                           arguments + " >'" + output + "' 2>&1 </dev/null";
  const int raw = std::system(line.c_str());
  std::ifstream in(output);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

// The pane's command: each ENTER attaches once more, each attach's status
// is a line of statusFile.
std::string AttachCommand(const DoorDirectory& door, const std::string& statusFile,
                          const std::string& node, int attaches) {
  std::string attach = "LINTEL_RUN_DIR='" + RunDirectory(door) +
                       "' TERM=screen LC_ALL=C.UTF-8 HOME='" + door.path().string() +
                       "' SHELL=/bin/bash PS1='sysop$ ' " REELIX_BINARY " --attach " + node +
                       "; echo $? >> '" + statusFile + "'";
  std::string command = attach;
  for (int i = 1; i < attaches; ++i) command += "; read x; clear; " + attach;
  return command + "; sleep 600";
}

int MinutesWrittenBack(const DoorDirectory& door) {
  return std::stoi(CrLfLines(door.Read("DOOR.SYS")).at(18));
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool MenuWithStatusRows(const std::string& screen) {
  std::vector<std::string> rows = Rows(screen);
  return rows.size() >= 25 && Has(screen, "Enter The Number Of Your Choice?") &&
         Has(rows[23], "SAM SYSOP") && Has(rows[24], "Sec(");
}

TEST(AttachE2e, AttachedConsoleDrawsTheCallAndItsKeysActAsTheSysops) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  DoorDirectory door;
  std::unique_ptr<DoorRun> run = StartCall(door, "3");
  ASSERT_TRUE(run->MeetProbe(true));
  ASSERT_TRUE(run->Await(kMenuPrompt));
  const int minutesBefore = MinutesWrittenBack(door);

  const std::string statusFile = door.Beside("attach.status").string();
  SysopPane sysop(door, AttachCommand(door, statusFile, "3", 2));
  ASSERT_FALSE(sysop.terminal().empty());
  PaneWatch& pane = sysop.watch();
  ASSERT_TRUE(pane.Await(MenuWithStatusRows)) << pane.screen;
  EXPECT_TRUE(Has(pane.screen, "(4) Exit Door?")) << pane.screen;

  // A second console is refused, the first one's terminal named.
  const CommandResult second = Reelix(door, "--attach 3");
  EXPECT_EQ(second.status, 1);
  EXPECT_TRUE(Has(second.output, "watched from " + sysop.terminal())) << second.output;
  const CommandResult listed = Reelix(door, "--nodes");
  EXPECT_EQ(listed.status, 0);
  EXPECT_TRUE(Has(listed.output, "node 3") && Has(listed.output, "watched from " + sysop.terminal()))
      << listed.output;

  // Up: five minutes more, on the status row too.
  const std::string rowBefore = Rows(pane.screen)[24];
  ASSERT_TRUE(sysop.Keys("Up"));
  ASSERT_TRUE(pane.Await([&](const std::string& screen) {
    std::vector<std::string> rows = Rows(screen);
    return rows.size() >= 25 && rows[24] != rowBefore;
  })) << pane.screen;

  // F10: a chat both ways; Esc ends it.
  ASSERT_TRUE(sysop.Keys("F10"));
  ASSERT_TRUE(run->Await("Sysop CHAT active"));
  ASSERT_TRUE(sysop.Keys("hello caller"));
  ASSERT_TRUE(run->Await("hello caller"));
  run->Type("hi sysop");
  ASSERT_TRUE(pane.Await([](const std::string& screen) { return Has(screen, "hi sysop"); }))
      << pane.screen;
  ASSERT_TRUE(sysop.Keys("Escape"));
  ASSERT_TRUE(run->Await("Sysop CHAT ended"));

  // Ctrl-] detaches: the call goes on, and a new attach shows it again.
  ASSERT_TRUE(sysop.Keys("C-]"));
  ASSERT_TRUE(pane.AwaitCondition([&] { return Read(statusFile) == "0\n"; })) << Read(statusFile);
  run->Type("\r");
  ASSERT_TRUE(run->Await(kMenuPrompt));
  ASSERT_TRUE(sysop.Keys("Enter"));
  ASSERT_TRUE(pane.Await(MenuWithStatusRows)) << pane.screen;

  // F8 ends the call; the attach ends with the last frame and status 0.
  ASSERT_TRUE(sysop.Keys("F8"));
  ASSERT_TRUE(run->Ends());
  ASSERT_TRUE(pane.AwaitCondition([&] { return Read(statusFile) == "0\n0\n"; })) << Read(statusFile);
  ASSERT_TRUE(pane.Await([](const std::string& screen) {
    return Has(screen, "Thank you for using Reelix") && Has(screen, "Sec(");
  })) << pane.screen;
  const int gained = MinutesWrittenBack(door) - minutesBefore;
  EXPECT_TRUE(gained == 5 || gained == 4) << gained;
  EXPECT_TRUE(std::filesystem::is_empty(RunDirectory(door))) << "the call's socket is removed";
}

}  // namespace
}  // namespace e2e
