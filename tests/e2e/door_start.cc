/*
 * Prepares a raw pty and an environment, then forks and executes the door program. Whatever needs
 * memory is built before the fork, so that the child just makes system calls: new session, change
 * of directory, stream placement, exec. Set-up failures in the parent throw through Require, while
 * the child can report its own only by exit status.
 */
#include "e2e/door_start.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

// The pointers borrow from texts, which must outlive them unchanged; the closing null is the end
// mark execve needs.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// Call it straight after the step it checks, before anything else can overwrite errno.
void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

RawPty OpenRawPty() {
  RawPty pty;
  char path[256];
  Require(openpty(&pty.master, &pty.slave, path, nullptr, nullptr) == 0, "openpty");
  pty.path = path;
  fcntl(pty.master, F_SETFD, FD_CLOEXEC);
  fcntl(pty.slave, F_SETFD, FD_CLOEXEC);
  termios raw{};
  Require(tcgetattr(pty.slave, &raw) == 0, "tcgetattr");
  cfmakeraw(&raw);
  Require(tcsetattr(pty.slave, TCSANOW, &raw) == 0, "tcsetattr");
  return pty;
}

std::vector<std::string> EnvironmentWithout(std::string_view prefix) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // The whole "NAME=value" entry is compared, so "LINTEL_COM" drops LINTEL_COM1=... but keeps
    // LINTEL_RUN_DIR=...
    if (std::string_view(*e).substr(0, prefix.size()) != prefix) env.emplace_back(*e);
  }
  return env;
}

pid_t StartDoor(const DoorDirectory& door, const std::string& program,
                const std::vector<std::string>& args, std::vector<std::string> env,
                const std::function<void(int devNull, int log)>& placeStreams) {
  // Each run's calls listen in a run directory of its own, unless the test names one.
  const bool runDirectoryNamed = std::any_of(env.begin(), env.end(), [](const std::string& setting) {
    return setting.rfind("LINTEL_RUN_DIR=", 0) == 0;
  });
  if (!runDirectoryNamed) env.push_back("LINTEL_RUN_DIR=" + door.Beside("run").string());
  std::vector<std::string> argv = {std::filesystem::path(program).filename().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(env);
  std::string directory = door.path().string();
  // Close-on-exec leaves the door just the copies that placeStreams makes with dup2.
  int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int log = open(door.LogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  Require(in >= 0 && log >= 0, "open /dev/null or the log");

  pid_t pid = fork();
  Require(pid >= 0, "fork");
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    setsid();
    // Status 126 means the directory could not be entered, 127 that the program could not be
    // executed; _exit skips the exit handlers and buffers inherited from the test.
    if (chdir(directory.c_str()) != 0) _exit(126);
    placeStreams(in, log);
    execve(program.c_str(), argvPointers.data(), envPointers.data());
    _exit(127);
  }
  // The child has its own copies of both descriptors, so the parent drops its pair.
  close(in);
  close(log);
  return pid;
}

}  // namespace e2e
