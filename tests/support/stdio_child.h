// A door's side of a line run in a child process, as a host runs a door on
// its standard streams.
#pragma once

#include <sys/types.h>

#include <functional>

namespace lintel {

// Forks a child whose standard input and output are line and whose
// LINTEL_COM1 is "stdio"; it holds no copy of callerEnd, so the caller's
// hang-up reaches it. The child exits with what body returns.
pid_t ForkOnStdio(int line, int callerEnd, const std::function<int()>& body);

// Waits for child to end: its exit status, or -1 when it did not exit.
int ExitStatus(pid_t child);

}  // namespace lintel
