#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/basics/files.h"
#include "platform/machine/processes.h"
#include "platform/machine/wait.h"

extern char** environ;

namespace lintel {

namespace {

// The door ignores SIGPIPE (and, around the shell, SIGINT and SIGQUIT);
// ignored signals survive exec, so children get the defaults back.
struct SpawnAttributes {
  posix_spawnattr_t attributes;
  explicit SpawnAttributes(bool ownSession) {
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (ownSession) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attributes, flags);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

// ownSession: a session of its own, for a child that makes another terminal its controlling one.
int Spawn(const std::string& path, const std::vector<std::string>& arguments,
          const posix_spawn_file_actions_t* actions, pid_t& pid, bool ownSession = false) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  SpawnAttributes attributes(ownSession);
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
  int pidfd = -1;
  ~RunningBatch() {
    if (pidfd >= 0) close(pidfd);
    if (pipe >= 0) close(pipe);
    if (pid > 0) WaitFor(pid);
  }
};

using OutputSink = std::function<void(std::string_view)>;

// True once the batch has ended; it stays waitable for its status.
bool HasEnded(const RunningBatch& batch, const pollfd& exitWatch) {
  if (batch.pidfd >= 0) return (exitWatch.revents & POLLIN) != 0;
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(batch.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == batch.pid;
}

// Passes on what the pipe holds now: all the batch wrote before it ended,
// and nothing a job it left behind writes later.
void DrainWaiting(int pipe, const OutputSink& output) {
  int waiting = 0;
  if (ioctl(pipe, FIONREAD, &waiting) != 0) return;
  char chunk[4096];
  while (waiting > 0) {
    ssize_t n = read(pipe, chunk, std::min(sizeof chunk, static_cast<size_t>(waiting)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    output(std::string_view(chunk, static_cast<size_t>(n)));
    waiting -= static_cast<int>(n);
  }
}

// Passes the batch's output on until the batch itself ends. A job the batch
// started in the background may hold the pipe open far longer; the caller
// is not held for it.
void CaptureUntilExit(const RunningBatch& batch, const OutputSink& output) {
  pollfd watched[2] = {{batch.pipe, POLLIN, 0}, {batch.pidfd, POLLIN, 0}};
  nfds_t count = batch.pidfd >= 0 ? 2 : 1;
  // Without a process descriptor (an old kernel) the end is looked for
  // between reads instead.
  int timeout = batch.pidfd >= 0 ? -1 : 100;
  char chunk[4096];
  for (;;) {
    int ready = poll(watched, count, timeout);
    if (ready < 0 && errno != EINTR) return;
    if (ready < 0) continue;
    if (HasEnded(batch, watched[1])) {
      DrainWaiting(batch.pipe, output);
      return;
    }
    if (watched[0].revents == 0) continue;
    ssize_t n = read(batch.pipe, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // every writer has gone; the batch is waited for next
    output(std::string_view(chunk, static_cast<size_t>(n)));
  }
}

}  // namespace

int PosixProcessRunner::RunBatch(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::function<void(std::string_view)>& output) {
  PrepareForChild();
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

  // Through syscall(): this C library's header declares the wrapper without C linkage.
  batch.pidfd = static_cast<int>(syscall(SYS_pidfd_open, batch.pid, 0));
  CaptureUntilExit(batch, output);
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
  if (terminal >= 0) {
    std::string path = "/proc/self/fd/" + std::to_string(terminal);
    posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, path.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&files.actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files.actions, STDIN_FILENO, STDERR_FILENO);
  }
  posix_spawn_file_actions_addclosefrom_np(&files.actions, STDERR_FILENO + 1);
  return Spawn(argv[0], argv, &files.actions, pid, terminal >= 0);
}

}  // namespace

void PosixProcessRunner::RunShell() {
  PrepareForChild();
  if (shellElsewhere_ && shellElsewhere_()) return;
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
