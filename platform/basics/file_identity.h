// What the door saw of a file when it first read it: where it lies (its
// directory's path, device and inode, its name there) and the file's device,
// inode and mode. Writes go through it, so a path is resolved once (a link
// the sysop made is followed then) and a name that another account swaps
// during the call, for a link or another file, is never written through.
// The directory is opened again for each write and must be the same one:
// held open for the whole call, its descriptor could take the number of a
// descriptor a drop file says the host handed over.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace lintel {

struct FileIdentity {
  std::string directory;  // where the file really lives, links followed
  dev_t directoryDevice = 0;
  ino_t directoryInode = 0;
  std::string name;  // within that directory
  std::string path;  // directory and name, for messages
  bool existed = false;  // whether a file was at the name then
  dev_t device = 0;
  ino_t inode = 0;
  mode_t type = 0;  // S_IFMT bits: a freed inode's number may come back as another kind
  mode_t mode = 0;  // its permission bits
};

// The directory a path names its file in ("." for a bare name, "/" at the
// root); trailing slashes are no part of the name.
std::string DirectoryOf(const std::string& path);
// The name a path gives its file within DirectoryOf(path).
std::string FileNameOf(const std::string& path);

// Called by every read of a file: on the first read of path (as given) the
// identity of the open file, found at resolved, is kept, from what fstat
// said of it. A directory that cannot be examined keeps nothing; never raises.
void RememberFileRead(const std::string& path, const std::string& resolved,
                      const struct stat& opened);

// The identity path's first read kept; for a path never read, one taken
// now (a link followed, as reading follows it) and kept. nullptr, errno
// set, when the directory cannot be opened.
FileIdentity* IdentityForWriting(const std::string& path, const std::string& resolved);

// Whether what st describes is the directory identified.
bool IsTheDirectory(const FileIdentity& file, const struct stat& st);

// Whether what st describes is the file identified.
bool IsTheFile(const FileIdentity& file, const struct stat& st);

// The identity now names the file st describes (after a write-back put a
// new file at the name).
void NowNames(FileIdentity& file, const struct stat& st);

}  // namespace lintel
