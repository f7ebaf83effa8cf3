/*
 * Plays the caller's side of a running door for the tests: it collects what the door sends, waits
 * for expected text, sends keys and reaps the process. Watch comes first and hands over the
 * process and its line, or a listening socket the door will connect to. The waits run on Pull,
 * which polls the line and the door's pidfd together and lets Drain append new bytes to received_.
 * Find searches that buffer from mark_ and moves mark_ past each match, so successive waits see
 * the output in order. Once gone_ is set, no more waiting is done for the process, only for bytes
 * left on the line.
 */
#include "e2e/caller_end.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "e2e/caller_bytes.h"
#include "e2e/door_start.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Clamped at 0 because poll() takes a negative timeout as forever. A remainder under one
  // millisecond also gives 0, which the waits treat as time up.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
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

// A socket whose peer has gone must not raise SIGPIPE in the test; a pty
// master is no socket.
ssize_t WriteTo(int fd, std::string_view bytes) {
  ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  if (n < 0 && errno == ENOTSOCK) n = write(fd, bytes.data(), bytes.size());
  return n;
}

}  // namespace

void CallerEnd::Watch(pid_t pid, int caller, int listener, bool relayed) {
  pid_ = pid;
  caller_ = caller;
  listener_ = listener;
  relayed_ = relayed;
  // Drain reads until read() has nothing more to give, so on a blocking descriptor it would hang
  // there.
  if (caller_ >= 0) fcntl(caller_, F_SETFL, fcntl(caller_, F_GETFL) | O_NONBLOCK);
  // A pidfd turns the door's end into one more thing poll() waits for.
  pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  Require(pidFd_ >= 0, "pidfd_open");
}

CallerEnd::~CallerEnd() {
  // A reaped pid may already belong to another process, so the kill is only for a door that Reap
  // has not collected.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {listener_, caller_, pidFd_}) {
    if (fd >= 0) close(fd);
  }
}

void CallerEnd::Drain() {
  if (caller_ < 0) return;
  char chunk[4096];
  ssize_t n;
  while ((n = read(caller_, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) received_.append(chunk, n);
  }
  if (n == 0) lineClosed_ = true;
  // A relayed line's last bytes may still be on their way when the door
  // ends: its end is the relay's close.
  if (!gone_ || !relayed_) return;
  // n is 0 here if the first loop already met the end of the line, and then there is nothing to
  // wait for. Clearing relayed_ afterwards makes this wait happen once, however often Drain is
  // called again.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (n != 0 && MillisecondsUntil(deadline) > 0) {
    pollfd p{caller_, POLLIN, 0};
    poll(&p, 1, MillisecondsUntil(deadline));
    while ((n = read(caller_, chunk, sizeof chunk)) > 0) received_.append(chunk, n);
  }
  relayed_ = false;
}

// Returns false only if the door was already known to be gone, or poll failed. The call that
// discovers the end still returns true, so a waiting loop looks once more at the door's last bytes
// before it gives up.
bool CallerEnd::Pull(int timeoutMs) {
  if (gone_) {
    Drain();
    return false;
  }
  // Until the door has connected, the server is what the caller's end waits on.
  const bool connecting = caller_ < 0 && listener_ >= 0;
  pollfd fds[2] = {{pidFd_, POLLIN, 0}, {connecting ? listener_ : caller_, POLLIN, 0}};
  int count = fds[1].fd >= 0 ? 2 : 1;
  if (poll(fds, count, timeoutMs) < 0 && errno != EINTR) return false;
  if (connecting && (fds[1].revents & POLLIN)) {
    caller_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    close(listener_);
    listener_ = -1;
  }
  Drain();
  if (fds[0].revents != 0) {
    // Bytes may have arrived between the Drain above and the door's end. gone_ is set first
    // because Drain waits for a relay's close only when it is set.
    gone_ = true;
    Drain();
  }
  return true;
}

testing::AssertionResult CallerEnd::Find(std::string_view wanted, bool visible, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    std::string_view fresh = std::string_view(received_).substr(mark_);
    size_t end = std::string::npos;
    if (visible) {
      std::vector<size_t> origin;
      // The whole unread part is stripped anew each round, so a sequence or word split between two
      // reads is matched once the rest arrives.
      std::string text = Visible(fresh, &origin);
      size_t at = text.find(wanted);
      // origin leads back from the stripped text to the raw bytes. With "ab" wanted and a, ESC, [,
      // 1, m, b received, origin is {0, 5}, so end is 6 and the colour sequence inside the match
      // is consumed with it. wanted must not be empty, as its last character is looked up.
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

testing::AssertionResult CallerEnd::Await(std::string_view text, int timeoutMs) {
  return Find(text, true, timeoutMs);
}

testing::AssertionResult CallerEnd::AwaitBytes(std::string_view bytes, int timeoutMs) {
  return Find(bytes, false, timeoutMs);
}

testing::AssertionResult CallerEnd::MeetProbe(bool answer) {
  // Sought in the raw bytes, since Await would look in text from which this very sequence has been
  // removed.
  testing::AssertionResult probed = AwaitBytes("\x1b[6n");  // cursor position request
  if (probed && answer) Type("\x1b[1;1R");                   // report: row 1, column 1
  return probed;
}

testing::AssertionResult CallerEnd::AwaitKeyWait(int timeoutMs) {
  constexpr int kLookEveryMs = 10;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::string syscallFile = "/proc/" + std::to_string(pid_) + "/syscall";
  while (!InPoll(syscallFile)) {
    int left = MillisecondsUntil(deadline);
    // No event tells that the door has entered poll(), so its state is looked at again at least
    // every 10 ms. Pull keeps reading meanwhile, so a door with much to write is not held up by a
    // full line.
    if (left == 0 || !Pull(std::min(left, kLookEveryMs))) {
      return testing::AssertionFailure()
             << "the door did not wait for a key" << (gone_ ? " before it ended" : " in time")
             << "\ndoor log: " << Log();
    }
  }
  return testing::AssertionSuccess();
}

void CallerEnd::Type(std::string_view keys) {
  while (!keys.empty() && caller_ >= 0) {
    ssize_t n = WriteTo(caller_, keys);
    // A write may take only part of the keys; the loop sends the remainder. On a full line it
    // waits for room, and on any other error it drops the rest silently, leaving the next wait to
    // report the failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{caller_, POLLOUT, 0};
      poll(&out, 1, kWaitMs);
      continue;
    }
    if (n <= 0) return;
    keys.remove_prefix(n);
  }
}

void CallerEnd::HangUp() {
  // What the door has sent so far is kept before the close, as it could not be read afterwards.
  Drain();
  if (caller_ >= 0) close(caller_);
  caller_ = -1;
}

testing::AssertionResult CallerEnd::LeaveTheMenu(bool hangUp) {
  if (hangUp) {
    HangUp();
    return testing::AssertionSuccess();
  }
  Type("4");
  return Await("Thank you for using Reelix");
}

void CallerEnd::Signal(int signal) { kill(pid_, signal); }

// Collects the door's wait status in raw, killing the door first if it outlasts the timeout so
// that waitpid cannot block for long. Use it once per door, through Ends or ExitsWith, because the
// status can be collected only once.
testing::AssertionResult CallerEnd::Reap(int timeoutMs, int& raw) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!gone_) {
    int left = MillisecondsUntil(deadline);
    if (left == 0) break;
    Pull(left);
  }
  if (!gone_) kill(pid_, SIGKILL);
  waitpid(pid_, &raw, 0);
  ended_ = true;
  Drain();
  if (!gone_) {
    return testing::AssertionFailure() << "the door was still running after " << timeoutMs
                                       << " ms; the caller last got: "
                                       << Tail(std::string_view(received_).substr(mark_))
                                       << "\ndoor log: " << Log();
  }
  return testing::AssertionSuccess();
}

// Any end within the time counts, whatever the exit status or signal; ExitsWith checks the status
// too.
testing::AssertionResult CallerEnd::Ends(int timeoutMs) {
  int raw = 0;
  return Reap(timeoutMs, raw);
}

testing::AssertionResult CallerEnd::AwaitLineClosed(int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!lineClosed_) {
    int left = MillisecondsUntil(deadline);
    // Pull returns false for a door already gone, yet its Drain may just have met the end of the
    // line, so lineClosed_ is checked again.
    if (left == 0 || (!Pull(left) && !lineClosed_)) {
      return testing::AssertionFailure()
             << "the door did not close the line" << (gone_ ? " before it ended" : " in time")
             << "; the caller last got: " << Tail(std::string_view(received_).substr(mark_))
             << "\ndoor log: " << Log();
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult CallerEnd::ExitsWith(int status, int timeoutMs) {
  int raw = 0;
  if (testing::AssertionResult reaped = Reap(timeoutMs, raw); !reaped) return reaped;
  // The exit status has a meaning only after a normal exit, so death by a signal is ruled out
  // first.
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

std::string CallerEnd::Log() const {
  std::ifstream in(logPath_, std::ios::binary);
  return Tail(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

}  // namespace e2e
