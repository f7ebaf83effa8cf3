// Files that several nodes change at once, such as a score list: a change
// holds an flock on a lock file beside the file (its name and ".lock") from
// its read to its rename, and new contents reach the name through a
// temporary file in the same directory, fsynced and renamed, so a reader
// sees the old file or the new one, never a torn one, and no node's change
// is lost. Unlike ReplaceFile, a name that another node replaced meanwhile
// is expected here, not refused. Every failure is a run-time error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lintel {

// Holds the exclusive lock on path + ".lock" (made when missing) from
// construction, waiting for it, until destroyed.
class SharedFileLock {
 public:
  explicit SharedFileLock(const std::string& path);
  ~SharedFileLock();
  SharedFileLock(const SharedFileLock&) = delete;
  SharedFileLock& operator=(const SharedFileLock&) = delete;

 private:
  int fd_ = -1;
};

// The file's first limit bytes; a missing file reads as empty.
std::string ReadSharedFile(const std::string& path, size_t limit);

// The contents at path through a temporary file beside it, fsynced, then
// renamed over the name; the file keeps its mode, a new one takes 0644 less
// the umask. A failure leaves the file as it was.
void WriteSharedFile(const std::string& path, std::string_view contents);

}  // namespace lintel
