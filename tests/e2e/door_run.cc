#include "e2e/door_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "e2e/caller_bytes.h"

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The test's own environment, with the door's port 1 on the pty and no other
// port configured; with the caller on standard input and output, no LINTEL_*
// setting at all. The options' settings come last.
std::vector<std::string> DoorEnvironment(const std::string& slavePath,
                                         const DoorRunOptions& options) {
  const std::string_view dropped = options.callerOnStdio ? "LINTEL_" : "LINTEL_COM";
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).substr(0, dropped.size()) != dropped) env.emplace_back(*e);
  }
  if (!options.callerOnStdio) env.push_back("LINTEL_COM1=" + slavePath);
  env.insert(env.end(), options.environment.begin(), options.environment.end());
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The last part of a long text, for failure messages.
std::string Tail(std::string_view text) {
  constexpr size_t kShown = 1500;
  return Printable(text.size() > kShown ? text.substr(text.size() - kShown) : text);
}

// Whether the process with this /proc/<pid>/syscall file is blocked in
// poll() or ppoll().
bool InPoll(const std::string& syscallFile) {
  std::ifstream in(syscallFile);
  long number = -1;
  if (!(in >> number)) return false;  // "running", or the process is gone
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_ppoll;
}

}  // namespace

DoorRun::DoorRun(const DoorDirectory& door, const std::vector<std::string>& args,
                 const DoorRunOptions& options)
    : logPath_(door.LogPath().string()) {
  char slavePath[256];
  Require(openpty(&master_, &slave_, slavePath, nullptr, nullptr) == 0, "openpty");
  // The door must hold no copy of the master, or closing it would not hang up.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  termios raw{};
  Require(tcgetattr(slave_, &raw) == 0, "tcgetattr");
  cfmakeraw(&raw);
  Require(tcsetattr(slave_, TCSANOW, &raw) == 0, "tcsetattr");

  std::vector<std::string> argv = {std::filesystem::path(options.program).filename().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = DoorEnvironment(slavePath, options);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(env);
  std::string directory = door.path().string();
  int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  Require(in >= 0 && log >= 0, "open /dev/null or the log");

  pid_ = fork();
  Require(pid_ >= 0, "fork");
  if (pid_ == 0) {
    // Only async-signal-safe calls from here on.
    setsid();
    if (chdir(directory.c_str()) != 0) _exit(126);
    if (options.callerOnStdio) {
      // The caller's pty is everything the door was given, as under a host.
      ioctl(slave_, TIOCSCTTY, 0);
      for (int stream : {0, 1, 2}) dup2(slave_, stream);
    } else {
      dup2(in, 0);
      dup2(log, 1);
      dup2(log, 2);
    }
    execve(options.program.c_str(), argvPointers.data(), envPointers.data());
    _exit(127);
  }
  close(in);
  close(log);
  // A pidfd turns the door's end into one more thing poll() waits for.
  pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  Require(pidFd_ >= 0, "pidfd_open");
}

DoorRun::~DoorRun() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_, pidFd_}) {
    if (fd >= 0) close(fd);
  }
}

void DoorRun::Drain() {
  if (master_ < 0) return;
  char chunk[4096];
  ssize_t n;
  while ((n = read(master_, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) received_.append(chunk, n);
  }
}

bool DoorRun::Pull(int timeoutMs) {
  if (gone_) {
    Drain();
    return false;
  }
  pollfd fds[2] = {{pidFd_, POLLIN, 0}, {master_, POLLIN, 0}};
  int count = master_ >= 0 ? 2 : 1;
  if (poll(fds, count, timeoutMs) < 0 && errno != EINTR) return false;
  Drain();
  if (fds[0].revents != 0) {
    gone_ = true;
    Drain();
  }
  return true;
}

testing::AssertionResult DoorRun::Find(std::string_view wanted, bool visible, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    std::string_view fresh = std::string_view(received_).substr(mark_);
    size_t end = std::string::npos;
    if (visible) {
      std::vector<size_t> origin;
      std::string text = Visible(fresh, &origin);
      size_t at = text.find(wanted);
      if (at != std::string::npos) end = origin[at + wanted.size() - 1] + 1;
    } else if (size_t at = fresh.find(wanted); at != std::string::npos) {
      end = at + wanted.size();
    }
    if (end != std::string::npos) {
      segment_ = std::string(fresh.substr(0, end));
      mark_ += end;
      return testing::AssertionSuccess();
    }
    int left = MillisecondsUntil(deadline);
    if (left == 0 || !Pull(left)) {
      return testing::AssertionFailure()
             << "the caller did not get \"" << Printable(wanted) << "\""
             << (gone_ ? " before the door ended" : " in time") << "; since the last wait it got: "
             << Tail(std::string_view(received_).substr(mark_)) << "\ndoor log: " << Log();
    }
  }
}

testing::AssertionResult DoorRun::Await(std::string_view text, int timeoutMs) {
  return Find(text, true, timeoutMs);
}

testing::AssertionResult DoorRun::AwaitBytes(std::string_view bytes, int timeoutMs) {
  return Find(bytes, false, timeoutMs);
}

testing::AssertionResult DoorRun::MeetProbe(bool answer) {
  testing::AssertionResult probed = AwaitBytes("\x1b[6n");  // cursor position request
  if (probed && answer) Type("\x1b[1;1R");                   // report: row 1, column 1
  return probed;
}

testing::AssertionResult DoorRun::AwaitKeyWait(int timeoutMs) {
  constexpr int kLookEveryMs = 10;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::string syscallFile = "/proc/" + std::to_string(pid_) + "/syscall";
  while (!InPoll(syscallFile)) {
    int left = MillisecondsUntil(deadline);
    if (left == 0 || !Pull(std::min(left, kLookEveryMs))) {
      return testing::AssertionFailure()
             << "the door did not wait for a key" << (gone_ ? " before it ended" : " in time")
             << "\ndoor log: " << Log();
    }
  }
  return testing::AssertionSuccess();
}

void DoorRun::Type(std::string_view keys) {
  while (!keys.empty()) {
    ssize_t n = write(master_, keys.data(), keys.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{master_, POLLOUT, 0};
      poll(&out, 1, kWaitMs);
      continue;
    }
    if (n <= 0) return;
    keys.remove_prefix(n);
  }
}

void DoorRun::HangUp() {
  Drain();
  close(master_);
  master_ = -1;
}

void DoorRun::Signal(int signal) { kill(pid_, signal); }

testing::AssertionResult DoorRun::ExitsWith(int status, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!gone_) {
    int left = MillisecondsUntil(deadline);
    if (left == 0) break;
    Pull(left);
  }
  if (!gone_) kill(pid_, SIGKILL);
  int raw = 0;
  waitpid(pid_, &raw, 0);
  ended_ = true;
  Drain();
  if (!gone_) {
    return testing::AssertionFailure() << "the door was still running after " << timeoutMs
                                       << " ms; the caller last got: "
                                       << Tail(std::string_view(received_).substr(mark_))
                                       << "\ndoor log: " << Log();
  }
  if (!WIFEXITED(raw)) {
    return testing::AssertionFailure() << "the door was killed by signal " << WTERMSIG(raw)
                                       << "\ndoor log: " << Log();
  }
  if (WEXITSTATUS(raw) != status) {
    return testing::AssertionFailure() << "the door ended with status " << WEXITSTATUS(raw)
                                       << "\ndoor log: " << Log();
  }
  return testing::AssertionSuccess();
}

std::string DoorRun::Log() const {
  std::ifstream in(logPath_, std::ios::binary);
  return Tail(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

}  // namespace e2e
