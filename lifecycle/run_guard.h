// The framework's side of the error trap: the handler a run-time error meets
// once the start-up has armed it, and the guarded run of the door's main line
// that turns every end of it into an exit status.
#pragma once

#include <functional>

#include "platform/basics/run_time_error.h"

namespace lintel {

// The framework's handler: the big "ERROR!" banner, then the trap.
[[noreturn]] void OnRunTimeError(const RunTimeError& error);

// From here on a run-time error that no other handler takes goes to
// OnRunTimeError.
void ArmRunTimeErrorHandler();

// Runs the door's main line and turns its end into an exit status: the one
// program end gives its status, and a run-time error goes to the framework's
// handler once it is armed (before that it is reported on standard error).
int RunProgram(const std::function<void()>& mainLine);

}  // namespace lintel
