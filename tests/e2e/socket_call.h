// One run of the reelix binary with its caller on a loopback TCP connection,
// as socket-era hosts start doors: either the connection handed down at a
// descriptor that DOOR32.SYS names, or a server of the test's own that the
// door connects to (LINTEL_COM1=tcp:127.0.0.1:PORT). The test holds the
// caller's end. The local console is headless (standard input from
// /dev/null, output to the directory's log). Every wait is a poll() with a
// deadline; a door still running at the end is killed.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/door_directory.h"

namespace e2e {

// IAC WILL ECHO, IAC WILL SGA, IAC WILL BINARY, IAC DO BINARY: what a telnet
// line offers first.
inline const std::string kTelnetOffers("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00", 12);

struct SocketCallOptions {
  // The descriptor the door finds the caller's connection at; -1: the door
  // connects to the test's server.
  int handleAt = -1;
  std::vector<std::string> environment;  // "NAME=value"; no other LINTEL_* setting
};

class SocketCall {
 public:
  SocketCall(const DoorDirectory& door, const std::vector<std::string>& args,
             const SocketCallOptions& options);
  ~SocketCall();
  SocketCall(const SocketCall&) = delete;
  SocketCall& operator=(const SocketCall&) = delete;

  // As DoorRun's: text with escape sequences left out, or raw bytes, after
  // the point the last wait stopped at.
  testing::AssertionResult Await(std::string_view text, int timeoutMs = 10000);
  testing::AssertionResult AwaitBytes(std::string_view bytes, int timeoutMs = 10000);
  // Waits for the door's ANSI probe and answers it with a position report.
  testing::AssertionResult MeetProbe();

  const std::string& received() const { return received_; }
  const std::string& segment() const { return segment_; }
  size_t mark() const { return mark_; }

  void Type(std::string_view bytes);
  // Closes the caller's end of the connection.
  void HangUp();
  testing::AssertionResult ExitsWith(int status, int timeoutMs = 10000);

 private:
  bool Pull(int timeoutMs);
  void Drain();
  testing::AssertionResult Find(std::string_view wanted, bool visible, int timeoutMs);
  std::string Log() const;

  std::string logPath_;
  int listener_ = -1;  // the test's server, until the door has connected
  int caller_ = -1;
  pid_t pid_ = -1;
  int pidFd_ = -1;
  bool gone_ = false;
  bool ended_ = false;
  std::string received_;
  std::string segment_;
  size_t mark_ = 0;
};

}  // namespace e2e
