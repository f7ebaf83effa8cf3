#include "platform/basics/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/basics/files.h"
#include "platform/basics/run_time_error.h"

namespace lintel {

namespace {

// A name that cannot be made because its directory is missing is a path
// not found, and a directory where the file should be is an access error,
// as the framework's other file operations tell them.
[[noreturn]] void RaiseAbout(int error, const std::string& path) {
  int16_t code = ErrorCodeForErrno(error);
  if (error == ENOENT) code = kPathNotFound;
  if (error == EISDIR) code = kPathFileAccessError;
  RaiseRunTimeErrorAbout(code, path);
}

// Non-blocking: a fifo put at the name fails at once instead of holding the
// door until someone opens its other end.
constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC;

}  // namespace

SharedFileLock::SharedFileLock(const std::string& path) {
  const std::string lockPath = ResolvePath(path + ".lock");
  // Read-only is enough for flock, and lets nodes of another account that
  // may read the lock file take it too.
  fd_ = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | kOpenFlags, 0644);
  if (fd_ < 0) RaiseAbout(errno, lockPath);
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    close(fd_);
    RaiseAbout(error, lockPath);
  }
}

// Closing the descriptor releases the lock.
SharedFileLock::~SharedFileLock() { close(fd_); }

std::string ReadSharedFile(const std::string& path, size_t limit) {
  const std::string resolved = ResolvePath(path);
  int fd = open(resolved.c_str(), O_RDONLY | kOpenFlags);
  if (fd < 0 && errno == ENOENT) return "";
  if (fd < 0) RaiseAbout(errno, resolved);
  std::string bytes;
  if (!ReadUpTo(fd, limit, bytes)) {
    int error = errno;
    close(fd);
    RaiseAbout(error, resolved);
  }
  close(fd);
  return bytes;
}

void WriteSharedFile(const std::string& path, std::string_view contents) {
  const std::string resolved = ResolvePath(path);
  struct stat st;
  const mode_t mode = stat(resolved.c_str(), &st) == 0 ? st.st_mode & 07777 : NewFileMode();
  std::string temporary = resolved + ".tmpXXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) RaiseAbout(errno, resolved);
  bool done = fchmod(fd, mode) == 0 && WriteAll(fd, contents) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && rename(temporary.c_str(), resolved.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (!done) {
    unlink(temporary.c_str());
    RaiseAbout(error, resolved);
  }
}

}  // namespace lintel
