#include "platform/machine/events.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "platform/basics/state_reset.h"
#include "platform/machine/services.h"

namespace lintel {

namespace {

struct Event {
  EventHandler handler = nullptr;
  bool enabled = false;
  bool pending = false;
  bool running = false;
};

struct KeyTrap {
  DosKey key;
  Event event;
};

struct EventState {
  std::vector<KeyTrap> traps;
  std::deque<DosKey> localKeys;
  Event timer;
  double timerInterval = 0;
  double timerDue = 0;
  Event carrier;
  Event hangUp;
  EndingTest endingTest = nullptr;
};

EventState state;

volatile sig_atomic_t hangUpFlag = 0;
int signalPipe[2] = {-1, -1};

// The signal pipe stays open: the handlers installed on it outlive a reset,
// which empties it.
const StateReset eventsReset{ResetEvents};

void OnSignal(int) {
  hangUpFlag = 1;
  if (signalPipe[1] >= 0) {
    int saved = errno;
    [[maybe_unused]] ssize_t written = write(signalPipe[1], "h", 1);
    errno = saved;
  }
}

// Runs a pending event unless it is disabled or already running.
void Run(Event& event) {
  if (!event.pending || !event.enabled || event.running || event.handler == nullptr) return;
  event.pending = false;
  event.running = true;
  struct Done {
    Event& event;
    ~Done() { event.running = false; }
  } done{event};
  event.handler();
}

double Now() { return CurrentServices().clock->Monotonic(); }

}  // namespace

void DefineKeyTrap(const DosKey& key, EventHandler handler) {
  for (KeyTrap& trap : state.traps) {
    if (trap.key == key) {
      trap.event.handler = handler;
      return;
    }
  }
  state.traps.push_back({key, Event{handler}});
}

void EnableKeyTrap(const DosKey& key, bool enabled) {
  for (KeyTrap& trap : state.traps) {
    if (trap.key != key) continue;
    // A trap switched off forgets a press it had not yet acted on.
    trap.event.enabled = enabled;
    if (!enabled) trap.event.pending = false;
  }
}

void ArmTimer(double intervalSeconds, EventHandler handler) {
  state.timer.handler = handler;
  state.timer.enabled = true;
  state.timerInterval = intervalSeconds;
  state.timerDue = Now() + intervalSeconds;
}

double SecondsUntilTimer() {
  if (!state.timer.enabled) return 86400;
  double left = state.timerDue - Now();
  return left < 0 ? 0 : left;
}

void SetCarrierHandler(EventHandler handler) { state.carrier.handler = handler; }
void EnableCarrierEvent(bool enabled) {
  state.carrier.enabled = enabled;
  if (!enabled) state.carrier.pending = false;
}
void RaiseCarrierEvent() { state.carrier.pending = true; }

void SetHangUpHandler(EventHandler handler) {
  state.hangUp.handler = handler;
  state.hangUp.enabled = true;
}

void RestoreHangUpSignals() {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  sigset_t hangUps;
  sigemptyset(&hangUps);
  for (int signal : {SIGHUP, SIGTERM}) {
    sigaction(signal, &defaults, nullptr);
    sigaddset(&hangUps, signal);
  }
  sigprocmask(SIG_UNBLOCK, &hangUps, nullptr);
}

void InstallSignalHandlers() {
  if (signalPipe[0] < 0 && pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    signalPipe[0] = signalPipe[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

bool HangUpSignalled() { return hangUpFlag != 0; }
int SignalFd() { return signalPipe[0]; }

void PumpKeyboard() {
  LocalConsole* console = CurrentServices().console;
  if (console == nullptr) return;
  for (DosKey key = console->ReadKey(); !key.empty(); key = console->ReadKey()) {
    bool trapped = false;
    for (KeyTrap& trap : state.traps) {
      if (trap.key == key && trap.event.enabled) {
        trap.event.pending = true;
        trapped = true;
      }
    }
    if (!trapped) state.localKeys.push_back(key);
  }
}

bool EventPending() {
  auto ready = [](const Event& event) { return event.pending && event.enabled && !event.running; };
  for (const KeyTrap& trap : state.traps) {
    if (ready(trap.event)) return true;
  }
  return ready(state.carrier) || hangUpFlag != 0;
}

void EventCheck() {
  PumpKeyboard();
  if (hangUpFlag) {
    state.hangUp.pending = true;
    Run(state.hangUp);
  }
  Run(state.carrier);
  for (size_t i = 0; i < state.traps.size(); ++i) Run(state.traps[i].event);
  if (TimerDue()) {
    state.timerDue = Now() + state.timerInterval;
    state.timer.pending = true;
    Run(state.timer);
  }
}

void SetCallEndingTest(EndingTest test) { state.endingTest = test; }

bool CallEndingDue(double secondsWithoutRoom) {
  if (hangUpFlag != 0) return true;
  return state.endingTest != nullptr && state.endingTest(secondsWithoutRoom);
}

bool KeyTrapPending(const DosKey& key) {
  for (const KeyTrap& trap : state.traps) {
    if (trap.key == key && trap.event.pending && trap.event.enabled) return true;
  }
  return false;
}

bool TimerDue() { return state.timer.enabled && !state.timer.running && Now() >= state.timerDue; }

DosKey TakeLocalKey() {
  PumpKeyboard();
  if (state.localKeys.empty()) return {};
  DosKey key = state.localKeys.front();
  state.localKeys.pop_front();
  return key;
}

bool LocalKeyWaiting() {
  PumpKeyboard();
  return !state.localKeys.empty();
}

void StopAllEvents() {
  for (KeyTrap& trap : state.traps) trap.event.enabled = false;
  state.timer.enabled = false;
  state.carrier.enabled = false;
  state.hangUp.enabled = false;
  // The way out's sends wait on their own limit; only a hang-up cuts them short.
  state.endingTest = nullptr;
}

void ResetEvents() {
  state = EventState{};
  hangUpFlag = 0;
  // A signal pipe left readable would wake every later wait at once.
  char drained[64];
  if (signalPipe[0] >= 0) {
    while (read(signalPipe[0], drained, sizeof drained) > 0) {
    }
  }
}

}  // namespace lintel
