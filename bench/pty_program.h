// Runs a program as a door is run for a remote caller: LINTEL_COM1 names the
// slave side of a fresh pty, standard input and output go to /dev/null (a
// headless local console), and the benchmark plays the caller's terminal on
// the master side. Every wait has a deadline; failures throw.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

inline double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

inline void SleepSeconds(double seconds) {
  timespec left{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  while (nanosleep(&left, &left) != 0) {
  }
}

// What Await looks for: the raw bytes, or the text a terminal shows, with
// its escape sequences left out.
enum class Seen { Bytes, Text };

class PtyProgram {
 public:
  // Starts program with args in directory (empty: the benchmark's own) and
  // returns once it listens on the line.
  explicit PtyProgram(const std::string& program, const std::vector<std::string>& args = {},
                      const std::string& directory = {}) {
    char slaveName[256];
    if (openpty(&master_, &slave_, slaveName, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    // The program must hold no copy of the master, or closing it would not hang up.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPointers;
    for (std::string& arg : argv) argvPointers.push_back(arg.data());
    argvPointers.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      setenv("LINTEL_COM1", slaveName, 1);
      if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
      int devNull = open("/dev/null", O_RDWR);
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
      execv(program.c_str(), argvPointers.data());
      _exit(127);
    }
    WaitUntilRaw();
  }

  ~PtyProgram() {
    if (!reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    close(slave_);
  }

  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Processor time the program has used so far, user and system.
  double CpuSeconds() const {
    clockid_t id;
    timespec used{};
    if (clock_getcpuclockid(pid_, &id) != 0 || clock_gettime(id, &used) != 0) {
      throw std::runtime_error("cannot read the program's processor time");
    }
    return used.tv_sec + used.tv_nsec / 1e9;
  }

  void Type(std::string_view keys) {
    while (!keys.empty()) {
      ssize_t n = write(master_, keys.data(), keys.size());
      if (n <= 0) throw std::runtime_error("write to the pty failed");
      keys.remove_prefix(n);
    }
  }

  // Reads until the output since the last wait holds wanted; what was read
  // up to then is dropped.
  void Await(std::string_view wanted, Seen seen, double seconds) {
    const std::string& output = seen == Seen::Bytes ? bytes_ : text_;
    const double deadline = MonotonicSeconds() + seconds;
    while (output.find(wanted) == std::string::npos) {
      if (!ReadSome(deadline - MonotonicSeconds())) {
        throw std::runtime_error("the program did not send \"" + std::string(wanted) + "\" within " +
                                 std::to_string(seconds) + " s");
      }
    }
    bytes_.clear();
    text_.clear();
  }

  // Seconds from writing one byte until the program has shown it back. The
  // echo may come with escape sequences that place and colour it.
  double EchoSeconds(char byte) {
    bytes_.clear();
    text_.clear();
    double start = MonotonicSeconds();
    Type(std::string_view(&byte, 1));
    Await(std::string_view(&byte, 1), Seen::Text, 5);
    return MonotonicSeconds() - start;
  }

  // Closes the caller's side, as a caller who hangs up, and waits for the
  // program to end; returns its exit status.
  int HangUp(double seconds) {
    close(master_);
    master_ = -1;
    const double deadline = MonotonicSeconds() + seconds;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (MonotonicSeconds() > deadline) {
        throw std::runtime_error("the program still runs " + std::to_string(seconds) +
                                 " s after the hang-up");
      }
      SleepSeconds(0.01);
    }
    reaped_ = true;
    if (!WIFEXITED(status)) {
      throw std::runtime_error("the program was killed by signal " + std::to_string(WTERMSIG(status)));
    }
    return WEXITSTATUS(status);
  }

 private:
  // The program is listening once it has put its side of the line in raw mode.
  void WaitUntilRaw() {
    double deadline = MonotonicSeconds() + 10;
    while (MonotonicSeconds() < deadline) {
      termios settings{};
      if (tcgetattr(slave_, &settings) == 0 && !(settings.c_lflag & (ICANON | ECHO))) return;
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        reaped_ = true;
        throw std::runtime_error("the program ended");
      }
      SleepSeconds(0.01);
    }
    throw std::runtime_error("the program never opened the line");
  }

  // Waits up to seconds for output and adds it to both views; false when
  // none came.
  bool ReadSome(double seconds) {
    pollfd p{master_, POLLIN, 0};
    if (seconds <= 0 || poll(&p, 1, static_cast<int>(seconds * 1000) + 1) <= 0) return false;
    char got[4096];
    ssize_t n = read(master_, got, sizeof got);
    if (n <= 0) throw std::runtime_error("the program hung up");
    bytes_.append(got, n);
    for (char c : std::string_view(got, n)) AddShown(c);
    return true;
  }

  // ESC "[", parameter bytes, one final byte: a control sequence, not text.
  // An ESC without "[" is taken alone.
  void AddShown(char c) {
    if (escape_ == Escape::None && c == '\x1b') {
      escape_ = Escape::Started;
    } else if (escape_ == Escape::Started && c == '[') {
      escape_ = Escape::Parameters;
    } else if (escape_ == Escape::Parameters) {
      if (c < 0x20 || c > 0x3f) escape_ = Escape::None;
    } else {
      escape_ = Escape::None;
      text_ += c;
    }
  }

  enum class Escape { None, Started, Parameters };

  pid_t pid_ = -1;
  bool reaped_ = false;
  int master_ = -1;
  int slave_ = -1;  // held, so that the program's port reset never hangs up the pty
  std::string bytes_;
  std::string text_;
  Escape escape_ = Escape::None;
};

// The value below which the given share of the sorted samples lies.
inline double Percentile(std::vector<double> samples, double share) {
  std::sort(samples.begin(), samples.end());
  size_t index = std::min(samples.size() - 1, static_cast<size_t>(share * samples.size()));
  return samples[index];
}

}  // namespace bench
