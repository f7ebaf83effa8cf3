#include "platform/basics/device_identity.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace lintel {

namespace {

// "/dev/tty" and "/dev/console" are devices of their own that stand for
// another terminal; the kernel names the terminal behind them. Its number
// comes in the kernel's 32-bit encoding.
dev_t RealTerminal(int fd, dev_t device) {
  unsigned int encoded = 0;
  if (ioctl(fd, TIOCGDEV, &encoded) != 0) return device;
  return makedev((encoded >> 8) & 0xfff, (encoded & 0xff) | ((encoded >> 12) & 0xfff00));
}

}  // namespace

std::optional<DeviceIdentity> IdentityOf(int fd) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return std::nullopt;
  if (S_ISCHR(st.st_mode)) return DeviceIdentity{true, RealTerminal(fd, st.st_rdev), 0};
  return DeviceIdentity{false, st.st_dev, st.st_ino};
}

bool SameDevice(const DeviceIdentity& a, const DeviceIdentity& b) {
  return a.characterDevice == b.characterDevice && a.device == b.device && a.inode == b.inode;
}

bool SameDevice(int fd, int otherFd) {
  std::optional<DeviceIdentity> a = IdentityOf(fd);
  std::optional<DeviceIdentity> b = IdentityOf(otherFd);
  return a && b && SameDevice(*a, *b);
}

}  // namespace lintel
