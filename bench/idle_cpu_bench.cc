// Processor time that programs use while they wait for a caller who types
// nothing: each runs on its own pty for the given seconds, side by side.
// Usage: idle_cpu_bench SECONDS PROGRAM...
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pty_program.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SECONDS PROGRAM...\n", argv[0]);
    return 2;
  }
  double seconds = std::atof(argv[1]);
  try {
    std::vector<std::unique_ptr<bench::PtyProgram>> programs;
    for (int i = 2; i < argc; ++i) programs.push_back(std::make_unique<bench::PtyProgram>(argv[i]));
    bench::SleepSeconds(1);  // start-up is not waiting
    std::vector<double> before;
    for (auto& program : programs) before.push_back(program->CpuSeconds());
    bench::SleepSeconds(seconds);
    for (size_t i = 0; i < programs.size(); ++i) {
      double used = programs[i]->CpuSeconds() - before[i];
      std::printf("idle CPU %-40s %.6f s in %.0f s (%.6f s per minute)\n", argv[i + 2], used,
                  seconds, used * 60 / seconds);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idle_cpu_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
