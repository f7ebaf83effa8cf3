// What a burst of input costs the door in memory: a caller on a pty types
// up to MEGABYTES (default 512) of a key the main menu takes without a word
// (code 1), as fast as the line lets them, for at most SECONDS (default 20).
// Reported: what the line took in that time and the door's peak resident
// size (VmHWM) before and after. The line reads only a little ahead of the
// door, so the kernel holds the typist back and the peak stays put.
// Usage: input_burst_bench [MEGABYTES [SECONDS]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_measures.h"
#include "door_call.h"

namespace {

// The process's peak resident size in KB.
long PeakResidentKb(pid_t pid) { return bench::ProcField(pid, "status", "VmHWM:"); }

}  // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 512;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 20;
  try {
    bench::DoorCall call;
    call.ReachMenu();
    const pid_t door = call.run().pid();
    const long before = PeakResidentKb(door);

    const std::string chunk(64 * 1024, '\x01');
    const auto start = std::chrono::steady_clock::now();
    long typed = 0;
    while (typed < megabytes * 1024 * 1024 &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
               seconds) {
      call.run().Type(chunk);
      typed += static_cast<long>(chunk.size());
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long after = PeakResidentKb(door);
    std::printf("burst: %.1f MB taken by the line in %.1f s (of %ld MB offered)\n",
                typed / 1048576.0, took, megabytes);
    std::printf("door peak resident: %.1f MB at the menu, %.1f MB after the burst (+%.1f MB)\n",
                before / 1024.0, after / 1024.0, (after - before) / 1024.0);
    call.run().HangUp();
    bench::Must(call.run().Ends(bench::kDoorWaitMs));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "input_burst_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
