#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/processes.h"

extern char** environ;

namespace lintel {

namespace {

// The door ignores SIGPIPE (and, around the shell, SIGINT and SIGQUIT);
// ignored signals survive exec, so children get the defaults back.
struct SpawnAttributes {
  posix_spawnattr_t attributes;
  SpawnAttributes() {
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

int Spawn(const std::string& path, const std::vector<std::string>& arguments,
          const posix_spawn_file_actions_t* actions, pid_t& pid) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  SpawnAttributes attributes;
  return posix_spawn(&pid, path.c_str(), actions, &attributes.attributes, argv.data(), environ);
}

int WaitFor(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Reaps the batch even when the output callback throws: closing the pipe
// first lets a child that is still writing end on SIGPIPE.
struct RunningBatch {
  int pipe = -1;
  pid_t pid = -1;
  ~RunningBatch() {
    if (pipe >= 0) close(pipe);
    if (pid > 0) WaitFor(pid);
  }
};

}  // namespace

int PosixProcessRunner::RunBatch(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::function<void(std::string_view)>& output) {
  std::string path = ResolvePath(program);
  // "./" keeps a bare name from a PATH search and a leading "-" from being an option.
  if (path.find('/') == std::string::npos) path = "./" + path;

  std::vector<std::string> direct{path};
  direct.insert(direct.end(), arguments.begin(), arguments.end());
  std::vector<std::string> viaShell{"/bin/sh"};
  viaShell.insert(viaShell.end(), direct.begin(), direct.end());

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  FileActions files;
  posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files.actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&files.actions, fds[1], STDERR_FILENO);
  // Nothing the door holds open (the serial line, logs) reaches the batch.
  posix_spawn_file_actions_addclosefrom_np(&files.actions, STDERR_FILENO + 1);

  RunningBatch batch;
  batch.pipe = fds[0];
  int error = ENOEXEC;
  if (IsExecutableFile(path)) error = Spawn(path, direct, &files.actions, batch.pid);
  // An executable batch without a "#!" line is a shell script, as for the shell itself.
  if (error == ENOEXEC) error = Spawn("/bin/sh", viaShell, &files.actions, batch.pid);
  close(fds[1]);
  if (error != 0) return -1;

  char chunk[4096];
  for (;;) {
    ssize_t n = read(batch.pipe, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output(std::string_view(chunk, static_cast<size_t>(n)));
  }
  close(batch.pipe);
  batch.pipe = -1;
  pid_t pid = batch.pid;
  batch.pid = -1;
  return WaitFor(pid);
}

namespace {

// On the door's own terminal the shell inherits the standard streams. On
// another terminal it gets that one, in a session of its own whose
// controlling terminal it becomes (opening it there without O_NOCTTY), so
// that job control and Ctrl-C work at the sysop's terminal.
int SpawnShell(const std::vector<std::string>& argv, int terminal, pid_t& pid) {
  FileActions files;
  SpawnAttributes attributes;
  if (terminal >= 0) {
    std::string path = "/proc/self/fd/" + std::to_string(terminal);
    posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, path.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&files.actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files.actions, STDIN_FILENO, STDERR_FILENO);
    posix_spawnattr_setflags(&attributes.attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  }
  posix_spawn_file_actions_addclosefrom_np(&files.actions, STDERR_FILENO + 1);
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  return posix_spawn(&pid, argv[0].c_str(), &files.actions, &attributes.attributes,
                     pointers.data(), environ);
}

}  // namespace

void PosixProcessRunner::RunShell() {
  const char* shell = std::getenv("SHELL");
  std::vector<std::string> argv{shell != nullptr && *shell != '\0' ? shell : "/bin/sh"};

  // Like system(): a Ctrl-C at the shell's prompt is the shell's, not the door's.
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInterrupt, oldQuit;
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t pid;
  if (SpawnShell(argv, shellTerminal_, pid) == 0) WaitFor(pid);

  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
}

void OperatingSystemVersion(int& major, int& minor) {
  major = 0;
  minor = 0;
  utsname name;
  if (uname(&name) != 0) return;
  // The release starts "major.minor", e.g. "6.1.0-18-amd64".
  const char* end = name.release + std::strlen(name.release);
  int parsedMajor = 0;
  int parsedMinor = 0;
  auto [afterMajor, majorError] = std::from_chars(name.release, end, parsedMajor);
  if (majorError != std::errc() || afterMajor == end || *afterMajor != '.') return;
  auto [afterMinor, minorError] = std::from_chars(afterMajor + 1, end, parsedMinor);
  if (minorError != std::errc()) return;
  major = parsedMajor;
  minor = parsedMinor;
}

}  // namespace lintel
