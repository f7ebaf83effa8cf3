/*
 * Collects bytes until count, end of file, an error or a quiet spell; the 5 s start afresh with
 * each chunk.
 */
#include "support/read_fd.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace lintel {

std::string ReadFd(int fd, size_t count) {
  std::string got;
  char chunk[512];
  while (got.size() < count) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    ssize_t n = read(fd, chunk, std::min(sizeof chunk, count - got.size()));
    if (n <= 0) break;
    got.append(chunk, n);
  }
  return got;
}

}  // namespace lintel
