// The caller's end of a running door's line, whatever carries it (a pty's
// master or a socket), and the door's process: what the caller has been
// sent, read as it comes; keys typed; the hang-up; the door's end. Every
// wait is a poll() with a deadline; a door still running at the end is
// killed.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace e2e {

inline constexpr int kWaitMs = 10000;

class CallerEnd {
 public:
  explicit CallerEnd(std::string logPath) : logPath_(std::move(logPath)) {}
  ~CallerEnd();
  CallerEnd(const CallerEnd&) = delete;
  CallerEnd& operator=(const CallerEnd&) = delete;

  // Reads until the caller has been sent text, escape sequences left out,
  // after the point the last wait stopped at, and stops just past it.
  testing::AssertionResult Await(std::string_view text, int timeoutMs = kWaitMs);
  // The same for raw bytes, escape sequences included.
  testing::AssertionResult AwaitBytes(std::string_view bytes, int timeoutMs = kWaitMs);
  // Waits for the door's ANSI probe (ESC "[6n"); a terminal that answers
  // sends a cursor position report.
  testing::AssertionResult MeetProbe(bool answer);
  // Waits until the door sleeps in poll(), which it does only to wait for a
  // key: for a local call, which sends the test nothing, the sign that it
  // has come to a prompt.
  testing::AssertionResult AwaitKeyWait(int timeoutMs = kWaitMs);

  // Everything received so far; the bytes the last wait went through; the
  // index in received() where the last wait stopped.
  const std::string& received() const { return received_; }
  const std::string& segment() const { return segment_; }
  size_t mark() const { return mark_; }

  void Type(std::string_view keys);
  // Closes the caller's end: the carrier drops.
  void HangUp();
  // At the main menu: hangs up, or chooses Exit Door and waits for the goodbye.
  testing::AssertionResult LeaveTheMenu(bool hangUp);
  void Signal(int signal);
  pid_t pid() const { return pid_; }

  // Waits for the door to end, reading what it still sends; a door still
  // running at the deadline is killed.
  testing::AssertionResult ExitsWith(int status, int timeoutMs = kWaitMs);
  // The same for an end of any kind: an exit with any status or a signal.
  testing::AssertionResult Ends(int timeoutMs = kWaitMs);
  // Reads until the door has closed its end of a socket line.
  testing::AssertionResult AwaitLineClosed(int timeoutMs = kWaitMs);

 protected:
  // The door has started: its process, and the caller's end of its line,
  // either open already or (caller -1) the first connection to listener;
  // relayed: a relay process between the two, whose close ends the line.
  void Watch(pid_t pid, int caller, int listener = -1, bool relayed = false);

 private:
  // Waits up to timeoutMs for bytes or the door's end; false once neither
  // can come any more.
  bool Pull(int timeoutMs);
  void Drain();
  // Reaps the door (killed at the deadline); false with why when it was
  // still running then.
  testing::AssertionResult Reap(int timeoutMs, int& raw);
  testing::AssertionResult Find(std::string_view wanted, bool visible, int timeoutMs);
  std::string Log() const;

  std::string logPath_;
  int listener_ = -1;  // until the door has connected
  int caller_ = -1;
  pid_t pid_ = -1;
  int pidFd_ = -1;
  bool gone_ = false;   // the door's process has ended
  bool ended_ = false;  // and has been reaped
  bool relayed_ = false;  // until the relay's close has been read
  bool lineClosed_ = false;  // the door's end of the line read as closed
  std::string received_;
  std::string segment_;
  size_t mark_ = 0;
};

}  // namespace e2e
