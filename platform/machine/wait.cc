#include "platform/machine/wait.h"

#include <poll.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/basics/state_reset.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"

namespace lintel {

namespace {

// Deadlines such as the idle limit are passed only once the clock is beyond
// them, so a wait for one ends a moment after it.
constexpr double kPastDeadline = 0.005;

// A send waiting for room looks at the carrier and the endings this often.
constexpr double kRoomCheckSeconds = 1;

struct SendWaits {
  double stalledSince = 0;  // when the line last took bytes
  // A send gave up and the line has taken nothing since: later sends give up
  // at once, so the handler that ends the call is not held up on the way.
  bool gaveUp = false;
  double deadline = std::numeric_limits<double>::infinity();  // no send waits past it
};
SendWaits sendWaits;
const StateReset sendWaitsReset{ToDefaults(sendWaits)};

Clock& TheClock() { return *CurrentServices().clock; }

void PresentScreen() {
  if (LocalConsole* console = CurrentServices().console) console->Present(LocalScreen());
}

}  // namespace

void WaitForNextStep(std::initializer_list<double> deadlines) {
  // No tick of its own: a hang-up wakes the poll through the line's
  // descriptor (POLLHUP or end of file; a real port is hung up by the
  // kernel when DCD drops), so only the deadlines end an idle wait.
  double seconds = SecondsUntilTimer();
  for (double deadline : deadlines) seconds = std::min(seconds, deadline);
  seconds = std::max(0.0, seconds) + kPastDeadline;

  Services& services = CurrentServices();
  PresentScreen();
  // Before the event test: a carrier found gone by this write is acted on
  // now, not after the wait.
  SerialFlushOutput();
  if (LocalKeyWaiting() || EventPending()) return;
  if (services.serial != nullptr && services.serial->HasBufferedInput()) return;
  std::vector<int> fds{SignalFd()};
  if (services.serial != nullptr) fds.push_back(services.serial->InputFd());
  if (services.console != nullptr) fds.push_back(services.console->InputFd());
  TheClock().WaitForInput(fds, seconds);
}

bool WaitForLocalKey(double seconds) {
  Services& services = CurrentServices();
  PresentScreen();
  double deadline = TheClock().Monotonic() + seconds;
  while (true) {
    if (services.console != nullptr && !services.console->ReadKey().empty()) return true;
    double left = deadline - TheClock().Monotonic();
    if (left <= 0) return false;
    int fds[] = {services.console != nullptr ? services.console->InputFd() : -1};
    TheClock().WaitForInput(fds, left);
  }
}

void PrepareForChild() {
  SerialFlushOutput();
  EventCheck();
}

namespace {

// Milliseconds rounded up, so that a poll never wakes before its deadline;
// a wait longer than poll can count (an endless one) has no time-out.
int PollTimeout(double seconds) {
  if (seconds <= 0) return 0;
  double milliseconds = seconds * 1000;
  if (!(milliseconds < std::numeric_limits<int>::max())) return -1;
  int whole = static_cast<int>(milliseconds);
  return whole < milliseconds ? whole + 1 : whole;
}

// Polls polled and the open ones of inputs for reading, for at most seconds;
// false when the poll failed.
bool PollWithInputs(std::vector<pollfd>& polled, std::span<const int> inputs, double seconds) {
  for (int input : inputs) {
    if (input >= 0) polled.push_back(pollfd{input, POLLIN, 0});
  }
  return poll(polled.data(), polled.size(), PollTimeout(seconds)) >= 0;
}

}  // namespace

void PollForInput(std::span<const int> fds, double seconds) {
  std::vector<pollfd> polled;
  PollWithInputs(polled, fds, seconds);
}

int PollForRoom(int fd, std::span<const int> inputs, double seconds) {
  std::vector<pollfd> polled{pollfd{fd, POLLOUT, 0}};
  return PollWithInputs(polled, inputs, seconds) ? polled[0].revents : 0;
}

int WaitForRoom(int fd, bool tookBytes) {
  Clock& clock = TheClock();
  if (tookBytes) {
    sendWaits.stalledSince = clock.Monotonic();
    sendWaits.gaveUp = false;
  }
  auto giveUp = [&clock] {
    double now = clock.Monotonic();
    sendWaits.gaveUp = sendWaits.gaveUp || now >= sendWaits.deadline ||
                       CallEndingDue(now - sendWaits.stalledSince);
    return sendWaits.gaveUp;
  };
  if (giveUp()) return -1;
  double seconds = std::min(kRoomCheckSeconds, sendWaits.deadline - clock.Monotonic());
  // A timer already due waits for the next step; only one still to come
  // shortens the wait.
  if (double timer = SecondsUntilTimer(); timer > 0) seconds = std::min(seconds, timer);
  LocalConsole* console = CurrentServices().console;
  const int inputs[] = {SignalFd(), console != nullptr ? console->InputFd() : -1};
  int events = clock.WaitForRoom(fd, inputs, seconds);
  PumpKeyboard();
  return giveUp() ? -1 : events;
}

void LimitSendWaits(double seconds) {
  sendWaits.deadline = TheClock().Monotonic() + seconds;
  sendWaits.gaveUp = false;
}

}  // namespace lintel
