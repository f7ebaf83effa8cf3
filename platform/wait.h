// The one place the door blocks until something happens: it presents the
// local screen, takes the nearest deadline (the event timer's and those its
// caller names), gathers the descriptors that can end a wait (the caller's
// line, the local keyboard, the hang-up signal) and polls them.
#pragma once

#include <initializer_list>
#include <span>

namespace lintel {

// Presents the local screen and writes the caller's gathered output, then
// blocks until caller input or a hang-up of the line, a local key, a hang-up
// signal, a pending event, the event timer or the nearest of deadlines
// (seconds from now). A waiting input thus costs no processor time and
// still acts on everything when a polling loop would.
void WaitForNextStep(std::initializer_list<double> deadlines);

// Presents the local screen, then waits up to seconds for a local key, which
// it takes. True when a key ended the wait.
bool WaitForLocalKey(double seconds);

// Before the door waits for a child process: writes what the caller was
// sent and runs the events pending, so that a carrier found gone ends the
// call before the child starts, as it did when every send was written.
void PrepareForChild();

// The real clock's wait: blocks until one of fds (those below 0 skipped) is
// readable, a signal arrives or the time is up.
void PollForInput(std::span<const int> fds, double seconds);

}  // namespace lintel
