// What doors cost while their callers type nothing: NODES real doors at
// their main menus on remote calls, each on a pty of its own, and each given
// program beside them. Counted from a second after the menu to a second
// before the idle watch's first port-reset window (50 s after the last key):
// the first node's wake-ups (times it went to sleep), the processor time of
// all nodes and of each program. Then the callers hang up and the doors
// must end.
// Usage: idle_cpu_bench NODES PROGRAM...
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_measures.h"
#include "door_call.h"

namespace {

// From the menu's last key: where counting starts, where the first port
// reset window opens.
constexpr double kCountFrom = 1;
constexpr double kResetWindowOpens = 50;
constexpr double kCountTo = kResetWindowOpens - 1;

double CpuSum(const std::vector<std::unique_ptr<bench::DoorCall>>& nodes) {
  double sum = 0;
  for (const auto& node : nodes) sum += bench::CpuSeconds(node->run().pid());
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s NODES PROGRAM...\n", argv[0]);
    return 2;
  }
  int nodeCount = std::max(1, std::atoi(argv[1]));
  try {
    std::vector<std::unique_ptr<bench::BenchProgram>> others;
    for (int i = 2; i < argc; ++i) others.push_back(std::make_unique<bench::BenchProgram>(argv[i]));
    std::vector<std::unique_ptr<bench::DoorCall>> nodes;
    for (int i = 0; i < nodeCount; ++i) nodes.push_back(std::make_unique<bench::DoorCall>());
    for (auto& node : nodes) node->ReachMenu();
    const double atMenu = bench::MonotonicSeconds();

    bench::SleepSeconds(kCountFrom);
    const pid_t first = nodes.front()->run().pid();
    const long wakeUpsBefore = bench::WakeUps(first);
    const double nodesBefore = CpuSum(nodes);
    std::vector<double> othersBefore;
    for (auto& other : others) othersBefore.push_back(bench::CpuSeconds(other->run().pid()));
    bench::SleepSeconds(atMenu + kCountTo - bench::MonotonicSeconds());
    const double seconds = bench::MonotonicSeconds() - atMenu - kCountFrom;
    const long wakeUps = bench::WakeUps(first) - wakeUpsBefore;
    const double nodesUsed = CpuSum(nodes) - nodesBefore;

    const double perMinute = 60 / seconds;
    std::printf("idle wake-ups reelix (main menu, node 1)          %ld in %.0f s (%.1f per minute)\n",
                wakeUps, seconds, wakeUps * perMinute);
    std::printf("idle CPU reelix (main menu, %3d nodes together)    %.6f s in %.0f s (%.6f s per minute)\n",
                nodeCount, nodesUsed, seconds, nodesUsed * perMinute);
    for (size_t i = 0; i < others.size(); ++i) {
      double used = bench::CpuSeconds(others[i]->run().pid()) - othersBefore[i];
      std::printf("idle CPU %-40s %.6f s in %.0f s (%.6f s per minute)\n", argv[i + 2], used, seconds,
                  used * perMinute);
    }

    const double hangUp = bench::MonotonicSeconds();
    for (auto& node : nodes) node->run().HangUp();
    for (auto& node : nodes) bench::Must(node->run().ExitsWith(0, bench::kDoorWaitMs));
    std::printf("reelix hung up: %d nodes ended with status 0 within %.3f s\n", nodeCount,
                bench::MonotonicSeconds() - hangUp);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idle_cpu_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
