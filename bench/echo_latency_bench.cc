// Time from a byte typed on the caller's terminal to its echo, for each
// program on its own pty: rounds of single keystrokes, each waiting for its
// echo, the programs taking turns so that machine load hits all alike. The
// first program is the yardstick: each figure also shows its ratio to it.
// Usage: echo_latency_bench KEYS_PER_ROUND ROUNDS PROGRAM...
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pty_program.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s KEYS_PER_ROUND ROUNDS PROGRAM...\n", argv[0]);
    return 2;
  }
  int keys = std::atoi(argv[1]);
  int rounds = std::atoi(argv[2]);
  constexpr int kWarmUpKeys = 200;
  try {
    std::vector<std::unique_ptr<bench::PtyProgram>> programs;
    std::vector<std::vector<double>> samples(argc - 3);
    for (int i = 3; i < argc; ++i) programs.push_back(std::make_unique<bench::PtyProgram>(argv[i]));
    for (auto& program : programs) {
      for (int k = 0; k < kWarmUpKeys; ++k) program->EchoSeconds(static_cast<char>('a' + k % 26));
    }
    for (int round = 0; round < rounds; ++round) {
      for (size_t i = 0; i < programs.size(); ++i) {
        for (int k = 0; k < keys; ++k) {
          samples[i].push_back(programs[i]->EchoSeconds(static_cast<char>('a' + k % 26)));
        }
      }
    }
    // The first program is the yardstick for the others.
    double baseMedian = bench::Percentile(samples[0], 0.5);
    double baseP99 = bench::Percentile(samples[0], 0.99);
    for (size_t i = 0; i < programs.size(); ++i) {
      double median = bench::Percentile(samples[i], 0.5);
      double p99 = bench::Percentile(samples[i], 0.99);
      std::printf("echo latency %-40s median %7.1f us (%.2fx)  p99 %7.1f us (%.2fx)  %zu keys\n",
                  argv[i + 3], median * 1e6, median / baseMedian, p99 * 1e6, p99 / baseP99,
                  samples[i].size());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "echo_latency_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
