// Processor time that programs use while they wait for a caller who types
// nothing: the real door at its main menu on a remote call, and each given
// program, on a pty of its own for the given seconds, side by side. The
// door's start-up is left out; afterwards the caller hangs up and the door
// must end.
// Usage: idle_cpu_bench SECONDS DOOR_DIRECTORY PROGRAM...
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "door_call.h"
#include "pty_program.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SECONDS DOOR_DIRECTORY PROGRAM...\n", argv[0]);
    return 2;
  }
  double seconds = std::atof(argv[1]);
  try {
    bench::DoorCall call(argv[2]);
    std::vector<std::string> names = {"reelix (remote call, main menu)"};
    std::vector<bench::PtyProgram*> programs = {&call.door()};
    std::vector<std::unique_ptr<bench::PtyProgram>> others;
    for (int i = 3; i < argc; ++i) {
      others.push_back(std::make_unique<bench::PtyProgram>(argv[i]));
      names.push_back(argv[i]);
      programs.push_back(others.back().get());
    }
    bench::SleepSeconds(1);  // start-up is not waiting
    std::vector<double> before;
    for (bench::PtyProgram* program : programs) before.push_back(program->CpuSeconds());
    bench::SleepSeconds(seconds);
    for (size_t i = 0; i < programs.size(); ++i) {
      double used = programs[i]->CpuSeconds() - before[i];
      std::printf("idle CPU %-40s %.6f s in %.0f s (%.6f s per minute)\n", names[i].c_str(), used,
                  seconds, used * 60 / seconds);
    }
    double hangUp = bench::MonotonicSeconds();
    int status = call.door().HangUp(bench::kDoorWaitSeconds);
    std::printf("reelix hung up: ended with status %d after %.3f s\n", status,
                bench::MonotonicSeconds() - hangUp);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idle_cpu_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
