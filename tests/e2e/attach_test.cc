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
                                   const std::string& runDirectory) {
  MakeRemoteCall(door);
  door.SetLine("DOOR.SYS", 4, node);
  return std::make_unique<DoorRun>(
      door, std::vector<std::string>{"reelix.cfg"},
      DoorRunOptions{.callerOnStdio = true, .environment = {"LINTEL_RUN_DIR=" + runDirectory}});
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

// The sysop's shell: an interactive bash with no start-up files, so the
// prompt is the test's.
void WriteShell(const DoorDirectory& door) {
  const std::string path = door.Beside("shell").string();
  std::ofstream(path) << "#!/bin/sh\nexec /bin/bash --norc --noprofile -i\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The pane's command: each ENTER attaches once more, each attach's status
// is a line of statusFile.
std::string AttachCommand(const DoorDirectory& door, const std::string& statusFile,
                          const std::string& node, int attaches) {
  std::string attach = "LINTEL_RUN_DIR='" + RunDirectory(door) +
                       "' TERM=screen LC_ALL=C.UTF-8 HOME='" + door.path().string() +
                       "' SHELL='" + door.Beside("shell").string() + "' PS1='sysop$ ' " REELIX_BINARY " --attach " + node +
                       "; echo $? >> '" + statusFile + "'";
  WriteShell(door);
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
  std::unique_ptr<DoorRun> run = StartCall(door, "3", RunDirectory(door));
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
  ASSERT_TRUE(pane.AwaitRowChangedBy(24, [&] { return sysop.Keys("Up"); })) << pane.screen;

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

TEST(AttachE2e, ShellRunsInTheAttachingTerminalWithJobControl) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  DoorDirectory door;
  std::unique_ptr<DoorRun> run = StartCall(door, "3", RunDirectory(door));
  ASSERT_TRUE(run->MeetProbe(true));
  ASSERT_TRUE(run->Await(kMenuPrompt));
  const std::string statusFile = door.Beside("attach.status").string();
  SysopPane sysop(door, AttachCommand(door, statusFile, "3", 1));
  ASSERT_FALSE(sysop.terminal().empty());
  PaneWatch& pane = sysop.watch();
  ASSERT_TRUE(pane.Await(MenuWithStatusRows)) << pane.screen;

  ASSERT_TRUE(sysop.Keys("F5"));
  ASSERT_TRUE(run->Await("Sysop has exited to DOS"));
  ASSERT_TRUE(pane.Await([](const std::string& screen) { return Has(screen, "sysop$"); })) << pane.screen;
  ASSERT_TRUE(sysop.Keys("tty; sleep 300 &"));
  ASSERT_TRUE(sysop.Keys("Enter"));
  ASSERT_TRUE(sysop.Keys("jobs"));
  ASSERT_TRUE(sysop.Keys("Enter"));
  ASSERT_TRUE(pane.Await([&](const std::string& screen) {
    return Has(screen, sysop.terminal()) && Has(screen, "Running") && Has(screen, "sleep 300");
  })) << pane.screen;
  EXPECT_FALSE(Has(pane.screen, "no job control")) << pane.screen;
  ASSERT_TRUE(sysop.Keys("kill %1; exit"));
  ASSERT_TRUE(sysop.Keys("Enter"));

  // The call resumes when the shell ends, its console drawn again.
  ASSERT_TRUE(run->Await("I'm back. Thanks for waiting!"));
  ASSERT_TRUE(pane.Await([](const std::string& screen) { return Has(screen, "Press ENTER to continue"); }))
      << pane.screen;
  run->Type("\r");
  ASSERT_TRUE(run->Await(kMenuPrompt));
  run->Type("4");
  ASSERT_TRUE(run->Await("Thank you for using Reelix"));
  ASSERT_TRUE(run->ExitsWith(0));
  ASSERT_TRUE(pane.AwaitCondition([&] { return Read(statusFile) == "0\n"; })) << Read(statusFile);
}

TEST(AttachE2e, NodesListsEveryCallAndAttachSaysWhatItCannotReach) {
  DoorDirectory first;
  DoorDirectory second;
  const std::string runDirectory = RunDirectory(first);
  std::unique_ptr<DoorRun> three = StartCall(first, "3", runDirectory);
  std::unique_ptr<DoorRun> four = StartCall(second, "4", runDirectory);
  for (DoorRun* run : {three.get(), four.get()}) {
    ASSERT_TRUE(run->MeetProbe(true));
    ASSERT_TRUE(run->Await(kMenuPrompt));
  }
  const CommandResult listed = Reelix(first, "--nodes");
  EXPECT_EQ(listed.status, 0) << listed.output;
  std::vector<std::string> rows;
  for (size_t at = 0, end; (end = listed.output.find('\n', at)) != std::string::npos; at = end + 1) {
    rows.push_back(listed.output.substr(at, end - at));
  }
  ASSERT_EQ(rows.size(), 2u) << listed.output;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    EXPECT_TRUE(Has(rows[i], i == 0 ? "node 3" : "node 4"));
    for (const char* field : {"SAM SYSOP", "DOOR.SYS", "stdio, plain", "min left", "not watched"}) {
      EXPECT_TRUE(Has(rows[i], field)) << field;
    }
  }

  // Two calls: the node must be named; a node with no call says so.
  EXPECT_EQ(Reelix(first, "--attach").status, 1);
  const CommandResult none = Reelix(first, "--attach 7");
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(Has(none.output, "node 7 has no call")) << none.output;

  // A run directory open to others is no place to look for a call.
  std::filesystem::permissions(runDirectory, std::filesystem::perms::all);
  const CommandResult open = Reelix(first, "--nodes");
  EXPECT_EQ(open.status, 1);
  EXPECT_TRUE(Has(open.output, "is open to other users")) << open.output;
  std::filesystem::permissions(runDirectory, std::filesystem::perms::owner_all);

  for (DoorRun* run : {three.get(), four.get()}) {
    run->Type("4");
    ASSERT_TRUE(run->ExitsWith(0));
  }
  EXPECT_EQ(Reelix(first, "--nodes").output, "") << "no call left";
}

}  // namespace
}  // namespace e2e
