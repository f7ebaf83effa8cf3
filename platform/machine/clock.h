// The clock and calendar service. All time in the door comes from here, so a
// fake clock can cross midnight in a test without sleeping.
#pragma once

#include <span>

namespace lintel {

struct LocalTime {
  int year = 1994;
  int month = 1;
  int day = 1;
  double secondsSinceMidnight = 0;  // with fractions
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  // Seconds on a clock that never jumps back; for deadlines only.
  virtual double Monotonic() = 0;
  // Sleeps; nothing else runs meanwhile.
  void Sleep(double seconds);
  // Blocks until one of fds is readable, a signal arrives or the time is up.
  void WaitForInput(std::span<const int> fds, double seconds);
  // A send's own wait for room on fd: blocks until fd can take bytes, one of
  // inputs is readable, a signal arrives or the time is up. Nothing is
  // written first, since the send is that write. fd's poll events, 0 when it
  // had none.
  int WaitForRoom(int fd, std::span<const int> inputs, double seconds);

 protected:
  // The two ways of blocking, each entered once what the caller was sent
  // has gone out: the caller sees everything before the door waits.
  virtual void SleepFor(double seconds) = 0;
  virtual void BlockOn(std::span<const int> fds, double seconds) = 0;
  virtual int BlockOnRoom(int fd, std::span<const int> inputs, double seconds) = 0;
};

class RealClock : public Clock {
 public:
  LocalTime Now() override;
  double Monotonic() override;

 protected:
  void SleepFor(double seconds) override;
  void BlockOn(std::span<const int> fds, double seconds) override;
  int BlockOnRoom(int fd, std::span<const int> inputs, double seconds) override;
};

}  // namespace lintel
