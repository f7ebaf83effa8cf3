// Advisory locks on the terminal devices a call holds (its caller's line,
// its console), so that another call of this framework never takes one of
// them as its console: pty numbers are reused, and a console named once may
// name another node's caller later. Each lock is taken on a descriptor
// opened here for it, never on one the host handed over, and is held until
// the program ends. Only other calls of this framework take these locks.
#pragma once

namespace lintel {

// Whether this call holds fd's terminal: true when it did already or takes it
// now, or when fd is no terminal (nothing to hold); false when another
// process holds it.
bool HoldTerminal(int fd);

}  // namespace lintel
