#include "platform/file_identity.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "platform/state_reset.h"

namespace lintel {

namespace {

// The files of a call lie in a few directories (the door's, the node's):
// each is held once however many files are read in it.
struct HeldDirectory {
  int fd;
  dev_t device;
  ino_t inode;
};

struct Identities {
  std::vector<HeldDirectory> directories;
  std::map<std::string, FileIdentity> files;  // by the path as given
};

Identities identities;

void ForgetIdentities() {
  for (const HeldDirectory& held : identities.directories) close(held.fd);
  identities = Identities{};
}

const StateReset identitiesReset{ForgetIdentities};

// -1 with errno set when the directory cannot be opened.
int HoldDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  // A held directory keeps its inode in use, so its numbers name no other.
  for (const HeldDirectory& held : identities.directories) {
    if (held.device == st.st_dev && held.inode == st.st_ino) {
      close(fd);
      return held.fd;
    }
  }
  identities.directories.push_back({fd, st.st_dev, st.st_ino});
  return fd;
}

// Where the file itself lives: a link at the name is followed, as opening
// the name follows it, so a drop file the sysop linked into a node
// directory is written back where the host reads it.
std::string Located(const std::string& resolved) {
  char* real = realpath(resolved.c_str(), nullptr);
  if (real == nullptr) return resolved;
  std::string located = real;
  free(real);
  return located;
}

// Empty, errno set, when the directory cannot be held.
std::optional<FileIdentity> Locate(const std::string& resolved) {
  std::string located = Located(resolved);
  int directory = HoldDirectory(DirectoryOf(located));
  if (directory < 0) return std::nullopt;
  FileIdentity file;
  file.directory = directory;
  file.name = FileNameOf(located);
  file.path = located;
  return file;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return "/";
  size_t slash = path.rfind('/', end);
  if (slash == std::string::npos) return ".";
  size_t parentEnd = path.find_last_not_of('/', slash);
  return parentEnd == std::string::npos ? "/" : path.substr(0, parentEnd + 1);
}

std::string FileNameOf(const std::string& path) {
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return "";
  size_t slash = path.rfind('/', end);
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(start, end + 1 - start);
}

void RememberFileRead(const std::string& path, const std::string& resolved, int fd) {
  if (identities.files.count(path) != 0) return;
  struct stat st;
  if (fstat(fd, &st) != 0) return;
  std::optional<FileIdentity> file = Locate(resolved);
  if (!file) return;
  NowNames(*file, st);
  identities.files.emplace(path, *file);
}

FileIdentity* IdentityForWriting(const std::string& path, const std::string& resolved) {
  auto found = identities.files.find(path);
  if (found != identities.files.end()) return &found->second;
  std::optional<FileIdentity> file = Locate(resolved);
  if (!file) return nullptr;
  struct stat st;
  if (fstatat(file->directory, file->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    NowNames(*file, st);
  }
  return &identities.files.emplace(path, *file).first->second;
}

bool IsTheFile(const FileIdentity& file, const struct stat& st) {
  return file.existed && st.st_dev == file.device && st.st_ino == file.inode &&
         (st.st_mode & S_IFMT) == file.type;
}

void NowNames(FileIdentity& file, const struct stat& st) {
  file.existed = true;
  file.device = st.st_dev;
  file.inode = st.st_ino;
  file.type = st.st_mode & S_IFMT;
  file.mode = st.st_mode & 07777;
}

}  // namespace lintel
