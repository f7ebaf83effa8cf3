// Time from a byte typed on the caller's terminal to its echo, for each
// program on its own pty and for the real door at its restore file-name
// prompt: rounds of single keystrokes, each waiting for its echo, the
// programs taking turns so that machine load hits all alike. The first
// program is the yardstick: each figure also shows its ratio to it.
// Usage: echo_latency_bench KEYS_PER_ROUND ROUNDS PROGRAM...
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_measures.h"
#include "door_call.h"

namespace {

// A letter, then a backspace that erases it, so that an answer with a
// length limit never fills and ends the prompt.
char Keystroke(int k) { return k % 2 == 0 ? static_cast<char>('a' + k / 2 % 26) : '\b'; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s KEYS_PER_ROUND ROUNDS PROGRAM...\n", argv[0]);
    return 2;
  }
  int keys = std::atoi(argv[1]);
  int rounds = std::atoi(argv[2]);
  constexpr int kWarmUpKeys = 200;
  try {
    std::vector<std::string> names;
    std::vector<e2e::DoorRun*> programs;
    std::vector<std::unique_ptr<bench::BenchProgram>> others;
    for (int i = 3; i < argc; ++i) {
      others.push_back(std::make_unique<bench::BenchProgram>(argv[i]));
      names.push_back(argv[i]);
      programs.push_back(&others.back()->run());
    }
    bench::DoorCall call;
    call.ReachMenu();
    call.OpenRestorePrompt();
    names.push_back("reelix (restore file-name prompt)");
    programs.push_back(&call.run());

    std::vector<std::vector<double>> samples(programs.size());
    for (e2e::DoorRun* program : programs) {
      for (int k = 0; k < kWarmUpKeys; ++k) bench::EchoSeconds(*program, Keystroke(k));
    }
    for (int round = 0; round < rounds; ++round) {
      for (size_t i = 0; i < programs.size(); ++i) {
        for (int k = 0; k < keys; ++k) samples[i].push_back(bench::EchoSeconds(*programs[i], Keystroke(k)));
      }
    }
    // The first program is the yardstick for the others.
    double baseMedian = bench::Percentile(samples[0], 0.5);
    double baseP99 = bench::Percentile(samples[0], 0.99);
    for (size_t i = 0; i < programs.size(); ++i) {
      double median = bench::Percentile(samples[i], 0.5);
      double p99 = bench::Percentile(samples[i], 0.99);
      std::printf("echo latency %-40s median %7.1f us (%.2fx)  p99 %7.1f us (%.2fx)  %zu keys\n",
                  names[i].c_str(), median * 1e6, median / baseMedian, p99 * 1e6, p99 / baseP99,
                  samples[i].size());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "echo_latency_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
