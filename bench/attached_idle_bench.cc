// What a sysop's attached console costs while the caller types nothing: two
// doors at their main menus on remote calls, one of them watched by reelix
// --attach on a pty of its own, each in a run directory of its own. Counted
// from a second after the attach to a second before the idle watch's first
// port-reset window (50 s after the last key): the wake-ups (times it went
// to sleep) and processor time of the watched door, the unwatched one and
// the attach command. Then the callers hang up; the doors must end, and the
// attach command with them.
// Usage: attached_idle_bench
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_measures.h"
#include "door_call.h"

namespace {

constexpr double kCountFrom = 1;
constexpr double kResetWindowOpens = 50;
constexpr double kCountTo = kResetWindowOpens - 1;

struct Measure {
  long wakeUps;
  double cpu;
};

Measure Now(pid_t pid) { return {bench::WakeUps(pid), bench::CpuSeconds(pid)}; }

void Report(const char* what, Measure before, Measure after, double seconds) {
  const double perMinute = 60 / seconds;
  std::printf("idle %-34s %4ld wake-ups in %.0f s (%.1f per minute), CPU %.6f s per minute\n", what,
              after.wakeUps - before.wakeUps, seconds, (after.wakeUps - before.wakeUps) * perMinute,
              (after.cpu - before.cpu) * perMinute);
}

}  // namespace

int main() {
  try {
    e2e::DoorDirectory scratch;
    const std::string watchedRun = scratch.Beside("run-watched").string();
    const std::string unwatchedRun = scratch.Beside("run-unwatched").string();
    bench::DoorCall watched({"LINTEL_RUN_DIR=" + watchedRun});
    bench::DoorCall unwatched({"LINTEL_RUN_DIR=" + unwatchedRun});
    watched.ReachMenu();
    unwatched.ReachMenu();
    const double atMenu = bench::MonotonicSeconds();

    // The attach command on a pty of its own, as in a sysop's terminal.
    e2e::DoorRun attach(scratch, {"--attach"},
                        {.callerOnStdio = true,
                         .environment = {"LINTEL_RUN_DIR=" + watchedRun, "TERM=screen", "LC_ALL=C.UTF-8"}});
    bench::Must(attach.Await("Enter The Number Of Your Choice?", bench::kDoorWaitMs));
    bench::Must(attach.AwaitKeyWait(bench::kDoorWaitMs));

    bench::SleepSeconds(kCountFrom);
    const double from = bench::MonotonicSeconds();
    const Measure watchedBefore = Now(watched.run().pid());
    const Measure unwatchedBefore = Now(unwatched.run().pid());
    const Measure attachBefore = Now(attach.pid());
    bench::SleepSeconds(atMenu + kCountTo - bench::MonotonicSeconds());
    const double seconds = bench::MonotonicSeconds() - from;
    Report("reelix (main menu, attached)", watchedBefore, Now(watched.run().pid()), seconds);
    Report("reelix (main menu, not attached)", unwatchedBefore, Now(unwatched.run().pid()), seconds);
    Report("reelix --attach", attachBefore, Now(attach.pid()), seconds);

    watched.run().HangUp();
    unwatched.run().HangUp();
    bench::Must(watched.run().ExitsWith(0, bench::kDoorWaitMs));
    bench::Must(unwatched.run().ExitsWith(0, bench::kDoorWaitMs));
    bench::Must(attach.ExitsWith(0, bench::kDoorWaitMs));
    std::printf("reelix hung up: both doors and the attach command ended with status 0\n");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "attached_idle_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
