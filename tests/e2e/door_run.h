// One run of the reelix binary (or of another program playing the door, for
// the benchmarks) as a BBS host starts it: in a door directory,
// with LINTEL_COM1 naming the slave side of a pty whose master the test holds
// as the caller's terminal, and with a headless local console (standard
// input from /dev/null, output to the directory's log). Or, as Linux hosts
// start native doors, with that pty as the door's standard streams and
// controlling terminal and no LINTEL_* setting but the test's own. Every
// wait is a poll() with a deadline; a door still running at the end is
// killed.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/door_directory.h"

namespace e2e {

inline constexpr int kWaitMs = 10000;

// The two kinds of caller terminal the door tells apart.
struct CallerTerminal {
  const char* name;
  bool answersProbe;
};
inline constexpr CallerTerminal kCallerTerminals[] = {{"ANSI terminal", true},
                                                      {"plain terminal", false}};

struct DoorRunOptions {
  bool callerOnStdio = false;
  std::vector<std::string> environment;  // "NAME=value", added last
  std::string program = REELIX_BINARY;
};

class DoorRun {
 public:
  DoorRun(const DoorDirectory& door, const std::vector<std::string>& args,
          const DoorRunOptions& options = {});
  ~DoorRun();
  DoorRun(const DoorRun&) = delete;
  DoorRun& operator=(const DoorRun&) = delete;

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
  // Closes the caller's side of the pty: the carrier drops.
  void HangUp();
  void Signal(int signal);
  pid_t pid() const { return pid_; }

  // Waits for the door to end, reading what it still sends; a door still
  // running at the deadline is killed.
  testing::AssertionResult ExitsWith(int status, int timeoutMs = kWaitMs);

 private:
  // Waits up to timeoutMs for bytes or the door's end; false once neither
  // can come any more.
  bool Pull(int timeoutMs);
  void Drain();
  testing::AssertionResult Find(std::string_view wanted, bool visible, int timeoutMs);
  std::string Log() const;

  std::string logPath_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  int pidFd_ = -1;
  bool gone_ = false;   // the door's process has ended
  bool ended_ = false;  // and has been reaped
  std::string received_;
  std::string segment_;
  size_t mark_ = 0;
};

}  // namespace e2e
