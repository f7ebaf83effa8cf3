// The sysop's side of an attached console: reelix --attach draws a running
// call's console on the sysop's own terminal and hands it the keys typed
// there; reelix --nodes lists the calls that can be attached to. Both look
// in the run directory of the door's user (see run_directory.h).
#pragma once

#include <ostream>
#include <string>

namespace lintel {

// Attaches to node (a number as --nodes shows it, e.g. "3" or "3-1234";
// empty: the one attachable call) of user's calls (empty: the caller's own;
// only root may name another user). Draws the call's frames with the local
// console's renderer and sends every key but Ctrl-], which detaches; runs
// the sysop's shell here when the call asks. Returns 0 on a detach or the
// call's end (its last frame left on the terminal), else 1 with why on err,
// a line that starts with the program's name.
int AttachToCall(const std::string& program, const std::string& node, const std::string& user,
                 std::ostream& err);

// One line per attachable call on out: node, caller, format, line, minutes
// left, minutes in the door, watched or not. 0, or 1 with why on err.
int ListCalls(const std::string& program, const std::string& user, std::ostream& out,
              std::ostream& err);

}  // namespace lintel
