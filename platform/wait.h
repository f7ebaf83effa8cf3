// The one place the door blocks until something happens: it presents the
// local screen, takes the nearest deadline (the event timer's and those its
// caller names), gathers the descriptors that can end a wait (the caller's
// line, the local keyboard, the hang-up signal) and polls them.
#pragma once

#include <initializer_list>
#include <span>

namespace lintel {

// Blocks until caller input, a local key, a hang-up signal, a pending
// event, the event timer or the nearest of deadlines (seconds from now), and
// at most a second. A waiting input thus costs no processor time and still
// acts on everything when a polling loop would.
void WaitForNextStep(std::initializer_list<double> deadlines);

// Presents the local screen, then waits up to seconds for a local key, which
// it takes. True when a key ended the wait.
bool WaitForLocalKey(double seconds);

// The real clock's wait: blocks until one of fds (those below 0 skipped) is
// readable, a signal arrives or the time is up.
void PollForInput(std::span<const int> fds, double seconds);

}  // namespace lintel
