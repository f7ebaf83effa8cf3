// Starting the program that plays the door as a BBS host starts it: in the
// door's directory, in a session of its own, with the streams and
// descriptors the host gives it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/door_directory.h"

namespace e2e {

// Throws with errno's text when a set-up step failed.
void Require(bool ok, const char* what);

// The line a door is started on: a pty in raw mode (bytes as the program
// wrote them), both ends close-on-exec so that the door holds no copy of the
// master and closing it hangs up; path is the slave's name.
struct RawPty {
  int master = -1;
  int slave = -1;
  std::string path;
};
RawPty OpenRawPty();

// The test's own environment without the settings whose names start with prefix.
std::vector<std::string> EnvironmentWithout(std::string_view prefix);

// Forks and runs program with args and env in the door's directory, its run
// directory (LINTEL_RUN_DIR) beside it unless env names one. In the
// child, placeStreams gets /dev/null open for reading and the directory's log
// open for appending and puts the door's descriptors in place; it may make
// only async-signal-safe calls.
pid_t StartDoor(const DoorDirectory& door, const std::string& program,
                const std::vector<std::string>& args, std::vector<std::string> env,
                const std::function<void(int devNull, int log)>& placeStreams);

}  // namespace e2e
