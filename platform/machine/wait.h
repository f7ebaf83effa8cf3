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

// A send that finds the caller's line full waits here for room on fd, up
// to a second at a time and never past the event timer, waking also for a
// hang-up signal and a local key (trapped keys become events; no handler
// runs inside a send). tookBytes: the line took bytes since its last wait
// (a line just opened counts as having taken them). fd's poll events (0
// when it had none), or -1 when the send should give up and drop the rest:
// an event that ends the call is due (CallEndingDue, given how long the line
// has taken nothing), or the time the call's end allows its sends is spent.
// Once a send gave up, the next ones give up at once until the line takes
// bytes again or the way out starts (LimitSendWaits).
int WaitForRoom(int fd, bool tookBytes);

// The call is ending: from now on its sends wait for room at most seconds
// in all (its goodbye is tried anew), so a caller who stopped reading
// cannot hold the way out.
void LimitSendWaits(double seconds);

// The real clock's waits: block until one of fds (those below 0 skipped) is
// readable, or fd has room, a signal arrives or the time is up.
void PollForInput(std::span<const int> fds, double seconds);
int PollForRoom(int fd, std::span<const int> inputs, double seconds);

}  // namespace lintel
