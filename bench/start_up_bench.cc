// Exec to the first byte on the caller's line: the door taking a remote call
// from a fresh scratch door directory, against the floor program, which only
// opens the line and writes a byte. Each run starts the program on a pty of
// its own as LINTEL_COM1, the clock running from just before the fork to the
// moment the pty's master can be read; then the program is killed. The two
// take turns so that machine load hits both alike.
// Usage: start_up_bench RUNS DOOR FLOOR
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_measures.h"
#include "e2e/door_directory.h"
#include "e2e/door_start.h"

namespace {

constexpr int kWaitMs = 10000;

struct FirstByte {
  double seconds;  // from the fork to the program's first byte on the line
  long faults;     // page faults the program had taken, read just after
};

// Page faults the process has taken: minor and major, fields 10 and 12 of its stat.
long PageFaults(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name, field 2, may hold spaces; the fields after it do not.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::vector<std::string> field((std::istream_iterator<std::string>(fields)),
                                 std::istream_iterator<std::string>());
  if (field.size() < 10) throw std::runtime_error("cannot read the program's page faults");
  return std::stol(field[7]) + std::stol(field[9]);
}

FirstByte MeasureFirstByte(const std::string& program, const std::vector<std::string>& args) {
  e2e::DoorDirectory directory;
  e2e::MakeRemoteCall(directory);
  const auto [master, slave, slavePath] = e2e::OpenRawPty();
  std::vector<std::string> env = e2e::EnvironmentWithout("LINTEL_COM");
  env.push_back("LINTEL_COM1=" + slavePath);

  double start = bench::MonotonicSeconds();
  pid_t pid = e2e::StartDoor(directory, program, args, env, [](int devNull, int log) {
    dup2(devNull, 0);
    dup2(log, 1);
    dup2(log, 2);
  });
  pollfd line{master, POLLIN, 0};
  const bool sent = poll(&line, 1, kWaitMs) == 1 && (line.revents & POLLIN) != 0;
  double seconds = bench::MonotonicSeconds() - start;
  long faults = sent ? PageFaults(pid) : 0;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  close(slave);
  if (!sent) throw std::runtime_error(program + " sent nothing on its line");
  return {seconds, faults};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s RUNS DOOR FLOOR\n", argv[0]);
    return 2;
  }
  int runs = std::atoi(argv[1]);
  const std::string door = std::filesystem::absolute(argv[2]).string();
  const std::string floor = std::filesystem::absolute(argv[3]).string();
  constexpr int kWarmUpRuns = 20;
  try {
    std::vector<double> doorSeconds, floorSeconds, doorFaults, floorFaults;
    for (int run = -kWarmUpRuns; run < runs; ++run) {
      FirstByte doorRun = MeasureFirstByte(door, {"reelix.cfg"});
      FirstByte floorRun = MeasureFirstByte(floor, {});
      if (run < 0) continue;
      doorSeconds.push_back(doorRun.seconds);
      floorSeconds.push_back(floorRun.seconds);
      doorFaults.push_back(doorRun.faults);
      floorFaults.push_back(floorRun.faults);
    }
    for (double share : {0.5, 0.9}) {
      double doorFigure = bench::Percentile(doorSeconds, share);
      double floorFigure = bench::Percentile(floorSeconds, share);
      std::printf("exec to first byte %-6s door %7.1f us, floor %7.1f us, ratio %.2fx  (%d runs)\n",
                  share == 0.5 ? "median" : "p90", doorFigure * 1e6, floorFigure * 1e6,
                  doorFigure / floorFigure, runs);
    }
    std::printf("page faults by the first byte (median): door %.0f, floor %.0f\n",
                bench::Percentile(doorFaults, 0.5), bench::Percentile(floorFaults, 0.5));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "start_up_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
