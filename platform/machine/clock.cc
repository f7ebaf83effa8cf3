#include "platform/machine/clock.h"

#include "platform/machine/serial_driver.h"

namespace lintel {

void Clock::Sleep(double seconds) {
  SerialFlushOutput();
  SleepFor(seconds);
}

void Clock::WaitForInput(std::span<const int> fds, double seconds) {
  SerialFlushOutput();
  BlockOn(fds, seconds);
}

int Clock::WaitForRoom(int fd, std::span<const int> inputs, double seconds) {
  return BlockOnRoom(fd, inputs, seconds);
}

}  // namespace lintel
