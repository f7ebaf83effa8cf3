// Which device or file a descriptor is, by its numbers and never by its name,
// so that "/dev/tty", "/proc/self/fd/0" and "/dev/pts/3" are known for the
// same terminal.
#pragma once

#include <sys/types.h>

#include <optional>

namespace lintel {

struct DeviceIdentity {
  bool characterDevice = false;
  dev_t device = 0;  // a character device: the real device; else the file system
  ino_t inode = 0;   // files, pipes and sockets only
};

// Empty when fd is not open.
std::optional<DeviceIdentity> IdentityOf(int fd);

bool SameDevice(const DeviceIdentity& a, const DeviceIdentity& b);
// Both open and the same device.
bool SameDevice(int fd, int otherFd);

}  // namespace lintel
