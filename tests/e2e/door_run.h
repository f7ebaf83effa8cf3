// One run of the reelix binary (or of another program playing the door, for
// the benchmarks) as a BBS host starts it: in a door directory,
// with LINTEL_COM1 naming the slave side of a pty whose master the test holds
// as the caller's terminal, and with a headless local console (standard
// input from /dev/null, output to the directory's log). Or, as Linux hosts
// start native doors, with that pty as the door's standard streams and
// controlling terminal and no LINTEL_* setting but the test's own.
#pragma once

#include <string>
#include <vector>

#include "e2e/caller_end.h"
#include "e2e/door_directory.h"

namespace e2e {

// The two kinds of caller terminal the door tells apart.
struct CallerTerminal {
  const char* name;
  bool answersProbe;
};
inline constexpr CallerTerminal kCallerTerminals[] = {{"ANSI terminal", true},
                                                      {"plain terminal", false}};

// What the host leaves SIGHUP and SIGTERM at when it starts the door.
enum class HostSignals { AsTheTestHasThem, Blocked, Ignored };

struct DoorRunOptions {
  bool callerOnStdio = false;
  std::vector<std::string> environment = {};  // "NAME=value", added last
  std::string program = REELIX_BINARY;
  // A descriptor of the test's that the door finds open at handedAt too, as
  // a host leaves its own socket to the caller open for the door; -1: none.
  int handed = -1;
  int handedAt = -1;
  HostSignals hostSignals = HostSignals::AsTheTestHasThem;
};

class DoorRun : public CallerEnd {
 public:
  DoorRun(const DoorDirectory& door, const std::vector<std::string>& args,
          const DoorRunOptions& options = {});
  ~DoorRun();

 private:
  int slave_ = -1;
};

}  // namespace e2e
