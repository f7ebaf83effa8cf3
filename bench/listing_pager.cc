// The least a program can do to page a listing to a caller: it waits for a
// key on the line named by LINTEL_COM1 (raw mode), then writes each page of
// 21 lines (a clear screen, the lines, the continue prompt) with one write
// and waits for the next key. The yardstick for the door's paged listing.
// Usage: listing_pager LISTING
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <string_view>

#include "platform/line/serial_line.h"

namespace {

constexpr int kPageLines = 21;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

bool AwaitKey(int fd) {
  pollfd p{fd, POLLIN, 0};
  char key;
  while (poll(&p, 1, -1) < 0) {
  }
  return read(fd, &key, 1) == 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream listing(argv[1], std::ios::binary);
  int fd = open(lintel::SerialDevicePath(1).c_str(), O_RDWR | O_NOCTTY);
  if (!listing || fd < 0) return 1;
  termios raw{};
  if (tcgetattr(fd, &raw) == 0) {
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
  }
  if (!AwaitKey(fd)) return 0;
  const std::string clear = "\x1b[2J\x1b[1;1H";
  const std::string prompt = "\r\n                    Press <ENTER> to Continue or <E> to Exit";
  std::string page = clear;
  std::string line;
  int lines = 0;
  while (std::getline(listing, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    page += line;
    page += "\r\n";
    if (++lines < kPageLines) continue;
    page += prompt;
    if (!WriteAll(fd, page) || !AwaitKey(fd)) return 0;
    page = clear;
    lines = 0;
  }
  WriteAll(fd, page);
  AwaitKey(fd);
  return 0;
}
