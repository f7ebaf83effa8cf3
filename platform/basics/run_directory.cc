/*
 * Chooses a per-uid directory, makes it when needed and vets it. RunDirectoryPath only builds a
 * name and creates nothing; PrepareRunDirectory adds the mkdir and leaves the verdict to
 * CheckRunDirectory, which changes nothing on disk. A refusal puts its reason in whyNot, untouched
 * on success.
 */
#include "platform/basics/run_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lintel {

std::string RunDirectoryPath(uid_t uid) {
  const char* set = std::getenv("LINTEL_RUN_DIR");
  if (set != nullptr && *set != '\0') return set;
  const std::string userRun = "/run/user/" + std::to_string(uid);
  struct stat facts {};
  if (stat(userRun.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode)) return userRun + "/lintel";
  return "/tmp/lintel-" + std::to_string(uid);
}

bool PrepareRunDirectory(const std::string& path, uid_t uid, std::string& whyNot) {
  // An existing entry of any kind passes here and is judged by the check below.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    whyNot = path + " cannot be made: " + std::strerror(errno);
    return false;
  }
  return CheckRunDirectory(path, uid, whyNot);
}

bool CheckRunDirectory(const std::string& path, uid_t uid, std::string& whyNot) {
  // The socket's name (node-N-P) must still fit after the directory.
  if (path.size() + 24 > kMaxSocketPath) {
    // With the limit at 107, a path of 83 bytes passes and one of 84 is refused.
    whyNot = path + " is too long a path for a socket in it";
    return false;
  }
  struct stat facts {};
  // stat would describe a link's target, so the link test below could never match.
  if (lstat(path.c_str(), &facts) != 0) {
    whyNot = path + ": " + std::strerror(errno);
    return false;
  }
  // Another user's directory, or one open to others, could hold a socket
  // that is not this door's.
  if (S_ISLNK(facts.st_mode)) {
    whyNot = path + " is a symbolic link";
  } else if (!S_ISDIR(facts.st_mode)) {
    whyNot = path + " is not a directory";
  } else if (facts.st_uid != uid) {
    whyNot = path + " belongs to uid " + std::to_string(facts.st_uid) + ", not " + std::to_string(uid);
  } else if ((facts.st_mode & 077) != 0) {
    // Each shift takes one octal digit: mode 0750 is refused and shown as 750.
    whyNot = path + " is open to other users (mode " + std::to_string((facts.st_mode >> 6) & 7) +
             std::to_string((facts.st_mode >> 3) & 7) + std::to_string(facts.st_mode & 7) + ")";
  } else {
    return true;
  }
  return false;
}

}  // namespace lintel
