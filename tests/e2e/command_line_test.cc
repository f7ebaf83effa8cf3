// The binary's own options, run as a sysop types them in a terminal: --help
// and --version answer on standard output and end, an unknown option gets the
// usage on standard error and status 2. None of them may draw on the
// terminal or look for a configuration file.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string terminal;  // what reached the terminal on standard output
  std::string error;     // standard error
};

// Runs reelix with these arguments in an empty directory, standard input and
// output on a terminal of a type that ncurses knows, standard error on a pipe.
Outcome RunInTerminal(const std::vector<std::string>& args) {
  Outcome outcome;
  std::string scratch = (fs::temp_directory_path() / "reelix-e2e-XXXXXX").string();
  if (mkdtemp(scratch.data()) == nullptr) return outcome;
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return outcome;
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);  // bytes as the program wrote them: no LF to CR LF
  tcsetattr(slave, TCSANOW, &raw);
  int errorPipe[2];
  if (pipe(errorPipe) != 0) return outcome;

  std::vector<std::string> argv = {"reelix"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = {"TERM=xterm", "PATH=/usr/bin:/bin", "HOME=" + scratch};
  std::vector<char*> argvPointers;
  for (std::string& a : argv) argvPointers.push_back(a.data());
  argvPointers.push_back(nullptr);
  std::vector<char*> envPointers;
  for (std::string& e : env) envPointers.push_back(e.data());
  envPointers.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    if (chdir(scratch.c_str()) != 0) _exit(126);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(errorPipe[1], 2);
    close(master);
    close(errorPipe[0]);
    execve(REELIX_BINARY, argvPointers.data(), envPointers.data());
    _exit(127);
  }
  close(slave);
  close(errorPipe[1]);
  // Both ends report the end of input once the program has gone: EIO on the
  // terminal, end of file on the pipe. A program that hangs is killed.
  pollfd fds[2] = {{master, POLLIN, 0}, {errorPipe[0], POLLIN, 0}};
  std::string* into[2] = {&outcome.terminal, &outcome.error};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, 10000) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char chunk[4096];
      ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        into[i]->append(chunk, n);
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int raw_status = 0;
  waitpid(pid, &raw_status, 0);
  outcome.status = WIFEXITED(raw_status) ? WEXITSTATUS(raw_status) : -1;
  // Nothing may have been written: no error log, no drop file.
  EXPECT_TRUE(fs::is_empty(scratch)) << "the run left files behind";
  fs::remove_all(scratch);
  return outcome;
}

TEST(CommandLineE2e, HelpAndVersionAnswerOnStandardOutputOnly) {
  struct {
    const char* option;
    const char* startsWith;
  } cases[] = {{"--help", "Usage: reelix CONFIG [/N] [--dropfile PATH] [--console WHERE] [--escape-255]\n"},
               {"--version", "Reelix 4.0\n"}};
  for (auto c : cases) {
    SCOPED_TRACE(c.option);
    Outcome run = RunInTerminal({c.option});
    EXPECT_EQ(run.status, 0);
    // Exactly the text: no screen set-up or clearing reached the terminal.
    EXPECT_EQ(Printable(run.terminal.substr(0, std::string(c.startsWith).size())),
              Printable(c.startsWith));
    EXPECT_EQ(run.terminal.find('\x1b'), std::string::npos) << Printable(run.terminal);
    EXPECT_EQ(run.error, "");
  }
  EXPECT_NE(RunInTerminal({"--help"}).terminal.find("--dropfile PATH"), std::string::npos);
  EXPECT_EQ(RunInTerminal({"--version"}).terminal, "Reelix 4.0\n");
}

TEST(CommandLineE2e, AnUnknownOptionGetsTheUsageOnStandardErrorAndStatusTwo) {
  struct {
    std::vector<std::string> args;
    const char* first;
  } cases[] = {
      {{"--bogus"}, "reelix: unknown option --bogus\n"},
      {{"reelix.cfg", "--dropfile"}, "reelix: option --dropfile needs a path\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Outcome run = RunInTerminal(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Printable(run.terminal), "");
    EXPECT_EQ(run.error.substr(0, std::string(c.first).size()), c.first);
    EXPECT_NE(run.error.find("Usage: reelix"), std::string::npos) << run.error;
  }
}

}  // namespace
}  // namespace e2e
