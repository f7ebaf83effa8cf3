/*
 * Remembers which directory and file a path stood for, so that a later write can check it still
 * deals with the same ones. Reading records an identity through RememberFileRead; writing fetches
 * it, or makes one, through IdentityForWriting. IsTheDirectory and IsTheFile then compare it with
 * a fresh stat result, and NowNames updates it.
 */
#include "platform/basics/file_identity.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/basics/state_reset.h"

namespace lintel {

namespace {

// Two spellings of one file make two entries.
std::map<std::string, FileIdentity> identities;  // by the path as given
const StateReset identitiesReset{ToDefaults(identities)};

// Where the file itself lives: a link at the name is followed, as opening
// the name follows it, so a drop file the sysop linked into a node
// directory is written back where the host reads it.
std::string Located(const std::string& resolved) {
  char* real = realpath(resolved.c_str(), nullptr);
  // realpath fails for a file that does not exist yet; the path is then used as it was given.
  if (real == nullptr) return resolved;
  std::string located = real;
  free(real);
  return located;
}

// Empty, errno set, when the directory cannot be examined.
std::optional<FileIdentity> Locate(const std::string& resolved) {
  FileIdentity file;
  file.path = Located(resolved);
  file.directory = DirectoryOf(file.path);
  file.name = FileNameOf(file.path);
  struct stat st;
  if (stat(file.directory.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return std::nullopt;
  }
  file.directoryDevice = st.st_dev;
  file.directoryInode = st.st_ino;
  return file;
}

}  // namespace

// Trailing slashes are ignored: "/a/b/" gives "/a", "/a" gives "/", and a bare "a" gives ".".
std::string DirectoryOf(const std::string& path) {
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return "/";
  size_t slash = path.rfind('/', end);
  if (slash == std::string::npos) return ".";
  size_t parentEnd = path.find_last_not_of('/', slash);
  return parentEnd == std::string::npos ? "/" : path.substr(0, parentEnd + 1);
}

// "/a/b/" gives "b"; a path of slashes alone gives an empty name.
std::string FileNameOf(const std::string& path) {
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return "";
  size_t slash = path.rfind('/', end);
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(start, end + 1 - start);
}

void RememberFileRead(const std::string& path, const std::string& resolved,
                      const struct stat& opened) {
  // The first reading wins, so reading the path again does not replace the identity a write is
  // checked against.
  if (identities.count(path) != 0) return;
  std::optional<FileIdentity> file = Locate(resolved);
  if (!file) return;
  NowNames(*file, opened);
  identities.emplace(path, *file);
}

// Returns null when the directory cannot be examined. Otherwise the pointer leads into the map, so
// changes made through it are kept; it stays valid while the entry exists, even as others are
// added.
FileIdentity* IdentityForWriting(const std::string& path, const std::string& resolved) {
  auto found = identities.find(path);
  if (found != identities.end()) return &found->second;
  std::optional<FileIdentity> file = Locate(resolved);
  if (!file) return nullptr;
  struct stat st;
  // A file that is not there is no failure: the identity is stored without file numbers.
  if (lstat(file->path.c_str(), &st) == 0) NowNames(*file, st);
  return &identities.emplace(path, *file).first->second;
}

bool IsTheDirectory(const FileIdentity& file, const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_dev == file.directoryDevice &&
         st.st_ino == file.directoryInode;
}

bool IsTheFile(const FileIdentity& file, const struct stat& st) {
  // The type is compared as well as device and inode, and a file recorded as absent matches
  // nothing.
  return file.existed && st.st_dev == file.device && st.st_ino == file.inode &&
         (st.st_mode & S_IFMT) == file.type;
}

void NowNames(FileIdentity& file, const struct stat& st) {
  file.existed = true;
  file.device = st.st_dev;
  file.inode = st.st_ino;
  file.type = st.st_mode & S_IFMT;
  // Keeps the permission bits plus set-user, set-group and sticky; the type is held separately.
  file.mode = st.st_mode & 07777;
}

}  // namespace lintel
