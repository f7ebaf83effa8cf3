/*
 * Reads the system's wall and monotonic clocks, sleeps, and passes waits on descriptors to the
 * poll helpers.
 */
#include <time.h>

#include <cerrno>

#include "platform/machine/clock.h"
#include "platform/machine/wait.h"

namespace lintel {

LocalTime RealClock::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  localtime_r(&now.tv_sec, &parts);
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                   parts.tm_hour * 3600.0 + parts.tm_min * 60.0 + parts.tm_sec + now.tv_nsec / 1e9};
}

double RealClock::Monotonic() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

void RealClock::SleepFor(double seconds) {
  if (seconds <= 0) return;
  auto whole = static_cast<time_t>(seconds);
  // The fraction becomes nanoseconds: 2.25 gives 2 s and 250000000 ns.
  timespec left{whole, static_cast<long>((seconds - static_cast<double>(whole)) * 1e9)};
  // A signal cuts nanosleep short and leaves the unslept remainder in left, so the loop sleeps on
  // for that and not the full time.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void RealClock::BlockOn(std::span<const int> fds, double seconds) {
  PollForInput(fds, seconds);
}

int RealClock::BlockOnRoom(int fd, std::span<const int> inputs, double seconds) {
  return PollForRoom(fd, inputs, seconds);
}

}  // namespace lintel
