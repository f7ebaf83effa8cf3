// The programs the benchmarks compare, each on a pty of its own that the
// benchmark plays as the caller's terminal, in a scratch door directory: the
// real door taking a remote call from an ANSI terminal (its probe answered,
// its main menu waiting for a choice), or a yardstick program given by path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bench_measures.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"

namespace bench {

inline constexpr int kDoorWaitMs = 10000;

class BenchProgram {
 public:
  // The program runs in the scratch directory, so its path is made absolute.
  explicit BenchProgram(const std::string& program, const std::vector<std::string>& args = {})
      : run_(directory_, args,
             {.callerOnStdio = false, .environment = {},
              .program = std::filesystem::absolute(program).string()}) {
    Must(run_.AwaitKeyWait(kDoorWaitMs));  // listening on the line
  }

  e2e::DoorRun& run() { return run_; }
  const e2e::DoorDirectory& directory() const { return directory_; }

 private:
  e2e::DoorDirectory directory_;
  e2e::DoorRun run_;  // ends before its directory goes
};

class DoorCall {
 public:
  // Starts the door, with environment ("NAME=value") added; ReachMenu plays
  // the caller up to the main menu, so that many doors can start at once.
  explicit DoorCall(const std::vector<std::string>& environment = {})
      : run_(RemoteCall(directory_), {"reelix.cfg"}, {.environment = environment}) {}

  void ReachMenu() {
    Must(run_.MeetProbe(true));
    Must(run_.Await("Enter The Number Of Your Choice? ", kDoorWaitMs));
  }

  e2e::DoorRun& run() { return run_; }
  const e2e::DoorDirectory& directory() const { return directory_; }

  // Choice 3: the file-name prompt, which echoes up to 12 characters.
  void OpenRestorePrompt() {
    run_.Type("3");
    Must(run_.Await("To The BBS For Download? >", kDoorWaitMs));
  }

 private:
  static const e2e::DoorDirectory& RemoteCall(const e2e::DoorDirectory& directory) {
    e2e::MakeRemoteCall(directory);
    return directory;
  }

  e2e::DoorDirectory directory_;
  e2e::DoorRun run_;  // ends before its directory goes
};

// Seconds from typing one byte until the program has shown it back. The
// echo may come with escape sequences that place and colour it.
inline double EchoSeconds(e2e::DoorRun& run, char byte) {
  double start = MonotonicSeconds();
  run.Type(std::string_view(&byte, 1));
  Must(run.Await(std::string_view(&byte, 1), kDoorWaitMs));
  return MonotonicSeconds() - start;
}

}  // namespace bench
