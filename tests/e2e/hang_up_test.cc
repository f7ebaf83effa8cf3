// Hang-ups and the host's signals at the awkward moments: while the restore
// batch runs, in the first milliseconds of the program, while a tcp: line is
// connecting, and after the call has ended.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"
#include "e2e/door_start.h"
#include "e2e/socket_call.h"
#include "support/full_server.h"

namespace e2e {
namespace {

constexpr std::string_view kMenuPrompt = "Enter The Number Of Your Choice? ";

// True once path exists, looked for every 10 ms up to timeoutMs.
bool AppearsWithin(const std::filesystem::path& path, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The restore batch takes 5 s and marks its start and its end.
void FiveSecondBatch(const DoorDirectory& door) {
  door.Write("REELIX_4.BAT", "#!/bin/sh\n: > batch.started\nsleep 5\n: > batch.ended\n");
  std::filesystem::permissions(door.path() / "REELIX_4.BAT", std::filesystem::perms::owner_all);
}

// A caller's request confirmed, up to the batch's start.
testing::AssertionResult RequestARestore(DoorRun& run, const DoorDirectory& door) {
  if (auto met = run.MeetProbe(true); !met) return met;
  if (auto menu = run.Await(kMenuPrompt); !menu) return menu;
  run.Type("3");
  if (auto asked = run.Await("To The BBS For Download? >"); !asked) return asked;
  run.Type("TAPE.ZIP\r");
  if (auto asked = run.Await("Enter Volume Number of File? >"); !asked) return asked;
  run.Type("12\r");
  if (auto asked = run.Await("Is This Correct? Y/N >"); !asked) return asked;
  run.Type("Y");
  if (!AppearsWithin(door.path() / "batch.started", kWaitMs)) {
    return testing::AssertionFailure() << "the batch did not start";
  }
  return testing::AssertionSuccess();
}

TEST(HangUpE2e, DuringTheBatchEndsTheCallAsSoonAsTheBatchHasEnded) {
  struct Case {
    const char* name;
    bool callerOnStdio;
    std::function<void(DoorRun&)> loseCaller;
  };
  const Case kCases[] = {
      {"caller hangs up, serial line", false, [](DoorRun& run) { run.HangUp(); }},
      {"caller hangs up, standard streams", true, [](DoorRun& run) { run.HangUp(); }},
      // The line stays open: what the door still sends can be seen.
      {"SIGHUP, serial line", false, [](DoorRun& run) { run.Signal(SIGHUP); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DoorDirectory door;
    MakeRemoteCall(door);
    FiveSecondBatch(door);
    DoorRun run(door, {"reelix.cfg"}, {.callerOnStdio = c.callerOnStdio, .environment = {}});
    ASSERT_TRUE(RequestARestore(run, door));
    c.loseCaller(run);
    // The batch has under 5 s left; the 8 s result screen after it would
    // take the door past 12 s.
    ASSERT_TRUE(run.ExitsWith(0, 8000));

    EXPECT_TRUE(std::filesystem::exists(door.path() / "batch.ended")) << "the batch ran to its end";
    const std::string afterwards = Visible(run.received().substr(run.mark()));
    EXPECT_FALSE(Has(afterwards, "Should be restored")) << Printable(afterwards);
    EXPECT_FALSE(Has(afterwards, "Thank you")) << Printable(afterwards);
    EXPECT_EQ(CrLfLines(door.Read("DOOR.SYS")).at(23), "0") << "the drop file is written back";
  }
}

// Whenever the signal lands, before the handlers are installed or after,
// the program ends; a host that blocked it leaves it pending across exec.
TEST(HangUpE2e, ASigHupInTheFirstMillisecondsEndsTheProgram) {
  for (HostSignals host : {HostSignals::AsTheTestHasThem, HostSignals::Blocked}) {
    for (int ms : {0, 1, 2}) {
      for (int trial = 0; trial < 2; ++trial) {
        SCOPED_TRACE(std::string(host == HostSignals::Blocked ? "blocked by the host" : "as is") +
                     ", " + std::to_string(ms) + " ms after exec, trial " + std::to_string(trial));
        DoorDirectory door;
        // The door's copy of the write end closes at exec: the read ends there.
        int exec[2];
        Require(pipe2(exec, O_CLOEXEC) == 0, "pipe2");
        DoorRun run(door, {"reelix.cfg"}, {.environment = {}, .hostSignals = host});
        close(exec[1]);
        char byte;
        while (read(exec[0], &byte, 1) < 0 && errno == EINTR) {
        }
        close(exec[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        run.Signal(SIGHUP);
        EXPECT_TRUE(run.Ends());
      }
    }
  }
}

TEST(HangUpE2e, SignalsTheHostLeftBlockedOrIgnoredAreAHangUp) {
  for (HostSignals host : {HostSignals::Blocked, HostSignals::Ignored}) {
    for (int signal : {SIGHUP, SIGTERM}) {
      SCOPED_TRACE(std::string(host == HostSignals::Blocked ? "blocked" : "ignored") + ", " +
                   strsignal(signal));
      DoorDirectory door;
      MakeRemoteCall(door);
      const Snapshot before = door.Files();
      DoorRun run(door, {"reelix.cfg"}, {.environment = {}, .hostSignals = host});
      ASSERT_TRUE(run.MeetProbe(true));
      ASSERT_TRUE(run.Await(kMenuPrompt));
      run.Signal(signal);
      ASSERT_TRUE(run.ExitsWith(0));
      EXPECT_FALSE(Has(Visible(run.received().substr(run.mark())), "Thank you"));
      EXPECT_EQ(ChangedFiles(before, door.Files()), std::set<std::string>{"DOOR.SYS"});
    }
  }
}

TEST(HangUpE2e, ASignalDuringATcpConnectEndsTheAttemptAtOnce) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    lintel::FullServer server;
    DoorDirectory door;
    MakeRemoteCall(door);
    door.SetLine("DOOR.SYS", 1, "COM2:");
    DoorRun run(door, {"reelix.cfg"}, {.environment = {"LINTEL_COM2=" + server.Setting()}});
    ASSERT_TRUE(run.AwaitKeyWait()) << "the door waits for the connect";
    run.Signal(signal);
    // The connect's own time-out (10 s) and then the error screen (7 s)
    // would take the door far past this.
    ASSERT_TRUE(run.ExitsWith(1, 4000));
    EXPECT_EQ(run.received(), "");
    EXPECT_TRUE(std::regex_search(door.Read("LINTEL.ERR"), std::regex("ERROR #  57 ")))
        << Printable(door.Read("LINTEL.ERR"));
  }
}

// The host's server closes its side and signals the door the moment the
// door closes its end, as a host with socket I/O kills the door's pty then.
TEST(HangUpE2e, ASigHupOnceTheCallHasEndedLeavesItsStatus) {
  for (int trial = 0; trial < 3; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    DoorDirectory door;
    MakeRemoteCall(door);
    const Snapshot before = door.Files();
    SocketCall call(door, {"reelix.cfg"}, {});
    ASSERT_TRUE(call.MeetProbe(true));
    ASSERT_TRUE(call.Await(kMenuPrompt));
    call.Type("4");
    ASSERT_TRUE(call.Await("Thank you for using Reelix"));
    ASSERT_TRUE(call.AwaitLineClosed());
    call.HangUp();
    call.Signal(SIGHUP);
    ASSERT_TRUE(call.ExitsWith(0));
    EXPECT_EQ(ChangedFiles(before, door.Files()), std::set<std::string>{"DOOR.SYS"});
  }
}

}  // namespace
}  // namespace e2e
