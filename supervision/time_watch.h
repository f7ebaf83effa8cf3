// The call's watchdogs: the 30-second time check, the carrier-loss end and
// the idle-keyboard watch with its port reset.
#pragma once

namespace lintel {

// Timer handler: redraws the status line and ends the call when one minute
// or less is left.
void OnTimeCheck();

// Carrier handler and its twin called from the input loop: the local
// "Carrier lost ..." screen, then ExitDoor without a goodbye.
void OnCarrierEvent();
void CarrierLost();

// Ends the call after idleLimitSeconds without a key, and resets the serial
// port in the 50-55 and 110-115 second windows of an idle remote call.
void CheckIdleTime(const float& lastKeyTime);

// Seconds from now until the idle watch next has something to do (a reset
// window opening or the limit reached; 0 while a window is open on a remote
// call), so a waiting input can sleep that long. The limit is passed once the
// clock is beyond it, so a sleeper adds a moment.
double SecondsUntilIdleWatch(float lastKeyTime);

// The call's ending test (SetCallEndingTest): true when the timer's check is
// due with a minute or less left, the sysop's F8 waits, or the idle limit
// has passed both since the last key and in the send's wait for room (a
// caller reading slowly through a long listing is not idle). Once it has
// said so for the idle limit, the next idle check ends the call.
bool CallEndingEventDue(double secondsWithoutRoom);

}  // namespace lintel
