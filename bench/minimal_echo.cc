// The least a program can do to echo a caller: block in poll on the line
// named by LINTEL_COM1 (raw mode) and write back each byte it reads. The
// yardstick for the door's echo latency.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/line/serial_line.h"

int main() {
  std::string path = lintel::SerialDevicePath(1);
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return 1;
  termios raw{};
  if (tcgetattr(fd, &raw) == 0) {
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
  }
  char buffer[256];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, -1) < 0) continue;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return 0;
    if (write(fd, buffer, n) != n) return 0;
  }
}
