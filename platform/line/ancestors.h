// This process's ancestors as /proc records them: the processes that may
// have handed it its descriptors.
#pragma once

#include <sys/types.h>

#include <vector>

namespace lintel {

struct Ancestry {
  std::vector<pid_t> pids;  // the parent first, up to pid 1
  bool complete = false;    // false when a record on the way could not be read
};

// Walks from getppid() up the parent chain, excluding this process itself.
Ancestry Ancestors();

}  // namespace lintel
