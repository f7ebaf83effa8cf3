#include "platform/line/terminal_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/basics/device_identity.h"

namespace lintel {

namespace {

struct HeldTerminal {
  DeviceIdentity identity;
  int lockFd;
};

constexpr int kAboveHandedDescriptors = 256;

// Never reset: the locks belong to the process, as the terminals do.
std::vector<HeldTerminal> held;

}  // namespace

bool HoldTerminal(int fd) {
  std::optional<DeviceIdentity> identity = IdentityOf(fd);
  if (!identity || !isatty(fd)) return true;
  for (const HeldTerminal& terminal : held) {
    if (SameDevice(terminal.identity, *identity)) return true;
  }
  // A description of its own: a lock on the host's would be the host's too,
  // and would outlive the call in every process that shares it.
  int lockFd = open(("/proc/self/fd/" + std::to_string(fd)).c_str(),
                    O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (lockFd < 0) return true;  // nothing to lock with: no call is refused for it
  // Kept above the numbers hosts hand over, which a drop file not yet read
  // may name: a lock must never stand where the caller's line is looked for.
  if (int high = fcntl(lockFd, F_DUPFD_CLOEXEC, kAboveHandedDescriptors); high >= 0) {
    close(lockFd);
    lockFd = high;
  }
  int locked;
  do {
    locked = flock(lockFd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    close(lockFd);
    return errno != EWOULDBLOCK;
  }
  held.push_back({*identity, lockFd});
  return true;
}

}  // namespace lintel
