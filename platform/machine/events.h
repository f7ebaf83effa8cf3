// The event machinery: sysop key traps, the 30-second timer, the carrier
// event and the hang-up signals, all queued here and run by EventCheck
// between the door's steps. A running handler is not re-entered by its own
// event; other events may run inside it.
#pragma once

#include <string>

#include "platform/terminal/keys.h"

namespace lintel {

using EventHandler = void (*)();

// Attaches a handler to a key; the trap starts disabled.
void DefineKeyTrap(const DosKey& key, EventHandler handler);
void EnableKeyTrap(const DosKey& key, bool enabled);

// Runs handler every intervalSeconds from now on.
void ArmTimer(double intervalSeconds, EventHandler handler);
// Seconds until the timer is due; a day when it is not armed.
double SecondsUntilTimer();

void SetCarrierHandler(EventHandler handler);
void EnableCarrierEvent(bool enabled);
void RaiseCarrierEvent();

// SIGHUP and SIGTERM run this handler at the next event check.
void SetHangUpHandler(EventHandler handler);
// SIGHUP and SIGTERM back to their default action and unblocked, whatever
// the host left them at: until the handlers are installed, either signal
// ends the program, and one that arrived while the host blocked it ends it
// now. The first thing the program does.
void RestoreHangUpSignals();
void InstallSignalHandlers();
bool HangUpSignalled();
// Readable once a hang-up signal arrived, so that waits wake for it; -1 when
// the signal handlers are not installed.
int SignalFd();

// Reads the local keyboard: trapped keys become events, the rest wait for
// TakeLocalKey.
void PumpKeyboard();
// True when an event waits for the next event check.
bool EventPending();

// Runs every pending event whose handler is enabled and not running.
void EventCheck();

// The call's own test for an event due now that will end it when its handler
// runs (the time limit at the timer, the idle watch, the sysop's drop key),
// told how long a send has waited with the line taking nothing.
using EndingTest = bool (*)(double secondsWithoutRoom);
void SetCallEndingTest(EndingTest test);
// True once a hang-up signal arrived or when the ending test says so. A send
// waiting for room then gives up; the event's handler ends the call at the
// next event check, as it would have without the send.
bool CallEndingDue(double secondsWithoutRoom);
// Whether a press of key waits for its enabled trap's handler.
bool KeyTrapPending(const DosKey& key);
// Whether the timer's handler is due at the next event check.
bool TimerDue();

// The next local key that no trap took; empty when none is waiting.
DosKey TakeLocalKey();
bool LocalKeyWaiting();

// Disables every trap, the timer and the carrier event, and drops the ending
// test: the door is ending.
void StopAllEvents();

// Forgets every trap, timer, handler and waiting key.
void ResetEvents();

}  // namespace lintel
