// Runs a program as a door is run for a remote caller: LINTEL_COM1 names the
// slave side of a fresh pty, and the benchmark plays the caller's terminal
// on the master side.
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

class PtyProgram {
 public:
  explicit PtyProgram(const std::string& program) {
    char slaveName[256];
    if (openpty(&master_, &slave_, slaveName, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      setenv("LINTEL_COM1", slaveName, 1);
      int devNull = open("/dev/null", O_RDWR);
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    WaitUntilRaw();
  }

  ~PtyProgram() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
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

  // Seconds from writing one byte until the program has echoed it back.
  double EchoSeconds(char byte) {
    double start = MonotonicSeconds();
    if (write(master_, &byte, 1) != 1) throw std::runtime_error("write to the pty failed");
    char got[64];
    while (true) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) throw std::runtime_error("no echo within 5 seconds");
      ssize_t n = read(master_, got, sizeof got);
      if (n <= 0) throw std::runtime_error("the program hung up");
      if (std::find(got, got + n, byte) != got + n) return MonotonicSeconds() - start;
    }
  }

 private:
  // The program is listening once it has put its side of the line in raw mode.
  void WaitUntilRaw() {
    double deadline = MonotonicSeconds() + 10;
    while (MonotonicSeconds() < deadline) {
      termios settings{};
      if (tcgetattr(slave_, &settings) == 0 && !(settings.c_lflag & (ICANON | ECHO))) return;
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) throw std::runtime_error("the program ended");
      SleepSeconds(0.01);
    }
    throw std::runtime_error("the program never opened the line");
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // held, so that the program's port reset never hangs up the pty
};

// The value below which the given share of the sorted samples lies.
inline double Percentile(std::vector<double> samples, double share) {
  std::sort(samples.begin(), samples.end());
  size_t index = std::min(samples.size() - 1, static_cast<size_t>(share * samples.size()));
  return samples[index];
}

}  // namespace bench
