#include "platform/machine/processes.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "support/fake_platform.h"

namespace lintel {
namespace {

class ProcessesTest : public FakePlatformTest {
 protected:
  int RunBatch(const std::string& program, const std::vector<std::string>& arguments) {
    output.clear();
    return runner.RunBatch(program, arguments, [&](std::string_view chunk) { output += chunk; });
  }

  PosixProcessRunner runner;
  std::string output;
};

TEST_F(ProcessesTest, BatchGetsItsArgumentsUnparsedAndNoInput) {
  const std::string body =
      "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
      "printf 'stdin=%s\\n' \"$(readlink /proc/$$/fd/0)\"\n"
      "echo to-stderr >&2\n"
      "exit 3\n";
  struct Case {
    const char* name;
    const char* firstLine;
    mode_t mode;
  };
  const Case cases[] = {
      {"not executable, run by /bin/sh", "", 0644},
      {"executable", "#!/bin/sh\n", 0755},
      {"executable without #! line", "", 0755},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("reelix_4.bat", c.firstLine + body);
    chmod("reelix_4.bat", c.mode);
    EXPECT_EQ(RunBatch("REELIX_4.BAT", {"a;b|c>d $(x) e", "ARG", ""}), 3);
    EXPECT_EQ(output, "[a;b|c>d $(x) e]\n[ARG]\n[]\nstdin=/dev/null\nto-stderr\n");
    EXPECT_FALSE(std::filesystem::exists("d"));
  }
}

TEST_F(ProcessesTest, BatchStatusCountsASignalAs128Plus) {
  WriteFile("reelix_4.bat", "kill -TERM $$\n");
  EXPECT_EQ(RunBatch(directory + "/REELIX_4.BAT", {}), 128 + SIGTERM);
  EXPECT_NE(RunBatch("MISSING.BAT", {}), 0);
  EXPECT_NE(output.find("MISSING.BAT"), std::string::npos);  // the shell says why
}

// A batch that starts the real work in the background hands it the output
// pipe; the door still returns when the batch itself ends.
TEST_F(ProcessesTest, BatchIsWaitedForItselfNotForAJobHoldingItsOutput) {
  WriteFile("reelix_4.bat",
            "echo before\n"
            "sleep 60 &\n"
            "echo $! > sleeper\n"
            "echo after\n"
            "exit 2\n");
  // The orphaned sleeper becomes this process's child, so the test can see
  // it still running, then end and reap it.
  struct Sleeper {
    pid_t pid = 0;
    Sleeper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Sleeper() {
      if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
      prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
  } sleeper;

  int status = RunBatch("REELIX_4.BAT", {});
  sleeper.pid = std::stoi(ReadFile("sleeper"));

  EXPECT_EQ(status, 2);
  EXPECT_EQ(output, "before\nafter\n");
  EXPECT_EQ(waitpid(sleeper.pid, nullptr, WNOHANG), 0) << "the door waited for the background job";
}

// The shell interrupts its parent as a Ctrl-C at its prompt would: the door
// survives, and the shell itself gets the default dispositions back.
TEST_F(ProcessesTest, ShellRunsWithDefaultSignalsWhileTheDoorIgnoresThem) {
  WriteFile("shell.sh",
            "#!/bin/sh\n"
            "kill -INT $PPID; kill -QUIT $PPID\n"
            "sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > ignored\n");
  chmod("shell.sh", 0755);
  const char* saved = std::getenv("SHELL");
  std::string previous = saved != nullptr ? saved : "";
  setenv("SHELL", (directory + "/shell.sh").c_str(), 1);
  struct sigaction before;
  sigaction(SIGINT, nullptr, &before);

  runner.RunShell();

  if (saved != nullptr) {
    setenv("SHELL", previous.c_str(), 1);
  } else {
    unsetenv("SHELL");
  }
  struct sigaction after;
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  unsigned long long ignored = std::stoull(ReadFile("ignored"), nullptr, 16);
  EXPECT_EQ(ignored & ((1ull << (SIGINT - 1)) | (1ull << (SIGQUIT - 1))), 0u);
}

TEST(OperatingSystemVersionTest, ReadsTheKernelRelease) {
  int major = -1;
  int minor = -1;
  OperatingSystemVersion(major, minor);
  EXPECT_GE(major, 3);  // every kernel these tests can run on
  EXPECT_GE(minor, 0);
}

}  // namespace
}  // namespace lintel
