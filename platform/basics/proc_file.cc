/*
 * Keeps reading until cap bytes or the end, since one read may return less than asked; a failed
 * read discards what was already gathered.
 */
#include "platform/basics/proc_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lintel {

std::optional<std::string> ReadProcFile(const std::string& path, size_t cap) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text(cap, '\0');
  size_t length = 0;
  while (length < cap) {
    ssize_t n = read(fd, text.data() + length, cap - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    length += static_cast<size_t>(n);
  }
  close(fd);
  // Drops the unused zero bytes; a longer file is cut at cap without notice.
  text.resize(length);
  return text;
}

}  // namespace lintel
