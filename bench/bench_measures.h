// What the benchmarks read off the programs they run: wall-clock seconds,
// a process's processor time and its wake-ups, percentiles of samples; and a
// harness wait that failed turned into an error, since a benchmark has no
// test to fail.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bench {

inline double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

inline void SleepSeconds(double seconds) {
  timespec left{static_cast<time_t>(seconds),
                static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  while (nanosleep(&left, &left) != 0) {
  }
}

// Processor time the process has used so far, user and system.
inline double CpuSeconds(pid_t pid) {
  clockid_t id;
  timespec used{};
  if (clock_getcpuclockid(pid, &id) != 0 || clock_gettime(id, &used) != 0) {
    throw std::runtime_error("cannot read the program's processor time");
  }
  return used.tv_sec + used.tv_nsec / 1e9;
}

// A number from one of the process's /proc files, given its field name.
inline long ProcField(pid_t pid, const std::string& file, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string field;
  while (in >> field) {
    long count = 0;
    if (field == name && in >> count) return count;
  }
  throw std::runtime_error("cannot read " + name + " of the program's " + file);
}

// Times the process has gone to sleep of its own accord (in poll, a sleep, a
// full line): each one is a wake-up later.
inline long WakeUps(pid_t pid) { return ProcField(pid, "status", "voluntary_ctxt_switches:"); }

// Write calls the process has made so far.
inline long WritesMade(pid_t pid) { return ProcField(pid, "io", "syscw:"); }

// The value below which the given share of the sorted samples lies.
inline double Percentile(std::vector<double> samples, double share) {
  std::sort(samples.begin(), samples.end());
  size_t index = std::min(samples.size() - 1, static_cast<size_t>(share * samples.size()));
  return samples[index];
}

inline void Must(const testing::AssertionResult& result) {
  if (!result) throw std::runtime_error(result.message());
}

}  // namespace bench
