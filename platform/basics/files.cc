#include "platform/basics/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>
#include <utility>

#include "platform/basics/file_identity.h"
#include "platform/basics/run_time_error.h"

namespace lintel {

namespace {

// Reads start small, since most files a call reads are a few lines long and
// a block is zeroed before it is read into; then they double up to the most.
constexpr size_t kFirstBlock = 4 * 1024;
constexpr size_t kBlockSize = 64 * 1024;

// DOS names compare without regard to ASCII case; other bytes must match.
bool SameNameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of directory that matches name case-insensitively; an exact
// match wins, else the least in byte order, so the choice never depends on
// the order the directory lists its entries in.
bool MatchInDirectory(const std::string& directory, const std::string& name,
                      std::string& match) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    if (!SameNameIgnoringCase(entry->d_name, name.c_str())) continue;
    if (name == entry->d_name) {
      match = name;
      found = true;
      break;
    }
    if (!found || match > entry->d_name) match = entry->d_name;
    found = true;
  }
  closedir(dir);
  return found;
}

bool IsResolvedDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The error-table code for a failed operation on a resolved path: a missing
// file and a missing directory on the way to it are told apart.
int16_t FileErrorCode(int error, const std::string& resolved) {
  switch (error) {
    case ENOENT: return IsResolvedDirectory(DirectoryOf(resolved)) ? kFileNotFound : kPathNotFound;
    case EISDIR: return kPathFileAccessError;
    default: return ErrorCodeForErrno(error);
  }
}

[[noreturn]] void RaiseFileError(int error, const std::string& resolved) {
  RaiseRunTimeErrorAbout(FileErrorCode(error, resolved), resolved);
}

struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
};

// Opens an existing file for reading; a directory is not a file. The first
// read of path keeps the file's identity for writing it back.
int OpenForReading(const std::string& path, const std::string& resolved) {
  int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseFileError(errno, resolved);
  struct stat st;
  int error = fstat(fd, &st) != 0 ? errno : (S_ISDIR(st.st_mode) ? EISDIR : 0);
  if (error != 0) {
    close(fd);
    RaiseFileError(error, resolved);
  }
  RememberFileRead(path, resolved, st);
  return fd;
}

void CloseChecked(FileDescriptor& file, const std::string& resolved) {
  int fd = file.fd;
  file.fd = -1;
  if (close(fd) != 0 && errno != EINTR) RaiseFileError(errno, resolved);
}

off_t RecordOffset(int64_t recordLength, int64_t recordNumber) {
  if (recordLength <= 0 || recordNumber < 1 ||
      recordNumber > std::numeric_limits<off_t>::max() / recordLength) {
    RaiseRunTimeError(kIllegalFunctionCall);
  }
  return static_cast<off_t>((recordNumber - 1) * recordLength);
}

[[noreturn]] void RaiseReplaced(const FileIdentity& file, const struct stat& now) {
  const char* why = S_ISLNK(now.st_mode) ? ": replaced by a link during the call"
                                         : ": replaced by another file during the call";
  RaiseRunTimeErrorAbout(kPathFileAccessError, file.path + why);
}

// The directory the file was identified in, opened while the file is
// written; a path that names another directory by now is refused.
int OpenDirectoryOf(const FileIdentity& file) {
  int fd = open(file.directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) RaiseFileError(errno, file.path);
  struct stat st;
  if (fstat(fd, &st) == 0 && IsTheDirectory(file, st)) return fd;
  close(fd);
  RaiseRunTimeErrorAbout(kPathFileAccessError,
                         file.path + ": its directory was replaced during the call");
}

// An identified file that did not open: the name holding another file is
// told as such, else the system's reason.
[[noreturn]] void RaiseOpenFailure(int directory, const FileIdentity& file, int error) {
  struct stat now;
  if (fstatat(directory, file.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
      !IsTheFile(file, now)) {
    RaiseReplaced(file, now);
  }
  RaiseFileError(error, file.path);
}

// The mode a replacement takes: the file's own; a file that vanished during
// the call comes back with the mode it had, so a drop file kept from others
// stays kept from them; a new file takes the usual mode. A name that holds
// another file than the one identified is refused.
mode_t ModeForReplacing(int directory, const FileIdentity& file) {
  struct stat now;
  if (fstatat(directory, file.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) RaiseFileError(errno, file.path);
    return file.existed ? file.mode : NewFileMode();
  }
  if (!IsTheFile(file, now)) RaiseReplaced(file, now);
  if (S_ISDIR(now.st_mode)) RaiseFileError(EISDIR, file.path);
  return now.st_mode & 07777;
}

// A new file of a random name beside the identified one, created there and
// never through a link; -1 with errno set when none can be made.
int CreateTemporaryBeside(int directory, const FileIdentity& file, std::string& temporary) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    unsigned char random[6];
    ssize_t got = getrandom(random, sizeof random, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(sizeof random)) return -1;
    temporary = file.name + ".tmp";
    for (unsigned char byte : random) temporary += kLetters[byte % (sizeof kLetters - 1)];
    int fd = openat(directory, temporary.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Non-blocking: a fifo put at a log's name fails at once instead of holding
// the door until someone reads it.
constexpr int kAppendFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// The target of the link at name in directory opened to append, when the
// link is the door's user's or root's, as the kernel follows a link in a
// sticky directory only then: anyone else's link in a directory others can
// write would make the door append to a file of its user's choosing. The
// target is opened without following a further link, and one with another
// hard link is refused too.
int OpenThroughOwnLink(int directory, const std::string& name, const std::string& resolved) {
  FileDescriptor link{openat(directory, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
  struct stat st;
  if (link.fd < 0 || fstat(link.fd, &st) != 0) RaiseFileError(errno, resolved);
  if (!S_ISLNK(st.st_mode)) RaiseFileError(ELOOP, resolved);  // a loop on the way to it
  if (st.st_uid != geteuid() && st.st_uid != 0) {
    RaiseRunTimeErrorAbout(kPermissionDenied, resolved + ": another user's link, not followed");
  }
  std::string target(PATH_MAX, '\0');
  ssize_t n = readlinkat(link.fd, "", target.data(), target.size());
  if (n < 0) RaiseFileError(errno, resolved);
  if (static_cast<size_t>(n) == target.size()) RaiseFileError(ENAMETOOLONG, resolved);
  target.resize(static_cast<size_t>(n));
  std::string targetPath = target[0] == '/' ? target : DirectoryOf(resolved) + "/" + target;
  FileDescriptor file{openat(directory, target.c_str(), kAppendFlags, 0644)};
  if (file.fd < 0 && errno == ELOOP) {
    RaiseRunTimeErrorAbout(kPermissionDenied, resolved + ": a link to a link, not followed");
  }
  if (file.fd < 0 || fstat(file.fd, &st) != 0) RaiseFileError(errno, targetPath);
  if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
    RaiseRunTimeErrorAbout(kPermissionDenied,
                           resolved + ": its target has another hard link, not followed");
  }
  int fd = file.fd;
  file.fd = -1;
  return fd;
}

// The file at resolved opened to append, created when missing.
int OpenForAppending(const std::string& resolved) {
  FileDescriptor directory{open(DirectoryOf(resolved).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
  if (directory.fd < 0) RaiseFileError(errno, resolved);
  std::string name = FileNameOf(resolved);
  int fd = openat(directory.fd, name.c_str(), kAppendFlags, 0644);
  if (fd >= 0) return fd;
  if (errno != ELOOP) RaiseFileError(errno, resolved);
  return OpenThroughOwnLink(directory.fd, name, resolved);
}

}  // namespace

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0644 & ~mask;
}

bool ReadUpTo(int fd, size_t count, std::string& bytes) {
  bytes.assign(count, '\0');
  size_t got = 0;
  while (got < count) {
    ssize_t n = read(fd, bytes.data() + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string ResolvePath(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  bool absolute = path[0] == '/';
  std::string resolved;
  size_t start = 0;
  bool matching = true;
  for (bool first = true;; first = false) {
    size_t slash = path.find('/', start);
    std::string component = path.substr(start, slash == std::string::npos ? slash : slash - start);
    if (!first) resolved += '/';
    if (matching && !component.empty() && component != "." && component != "..") {
      std::string directory = resolved.empty() ? (absolute ? "/" : ".") : resolved;
      std::string match;
      if (MatchInDirectory(directory, component, match)) {
        component = match;
      } else {
        matching = false;  // nothing below an unmatched name can match either
      }
    }
    resolved += component;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return resolved;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(ResolvePath(path).c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileLength(const std::string& path) {
  std::string resolved = ResolvePath(path);
  struct stat st;
  if (stat(resolved.c_str(), &st) != 0) RaiseFileError(errno, resolved);
  if (S_ISDIR(st.st_mode)) RaiseFileError(EISDIR, resolved);
  return st.st_size;
}

TextFileReader::TextFileReader(const std::string& path)
    : path_(ResolvePath(path)), fd_(OpenForReading(path, path_)), block_(kFirstBlock) {}

TextFileReader::~TextFileReader() { Close(); }

bool TextFileReader::Fill() {
  if (fd_ < 0) {
    eof_ = true;
    return false;
  }
  if (position_ > 0) {
    buffer_.erase(0, position_);
    position_ = 0;
  }
  size_t old = buffer_.size();
  buffer_.resize(old + block_);
  ssize_t n;
  do {
    n = read(fd_, buffer_.data() + old, block_);
  } while (n < 0 && errno == EINTR);
  block_ = std::min(2 * block_, kBlockSize);
  buffer_.resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
  if (n < 0) RaiseRunTimeErrorAbout(ErrorCodeForErrno(errno), path_);
  if (n == 0) eof_ = true;
  return n > 0;
}

bool TextFileReader::ReadLine(std::string& line) {
  // Bytes already searched are not searched again after a refill, so a
  // line longer than a block costs linear time.
  size_t searched = 0;
  for (;;) {
    size_t end = buffer_.find('\n', position_ + searched);
    if (end != std::string::npos) {
      size_t length = end - position_;
      if (length > 0 && buffer_[end - 1] == '\r') --length;
      line.assign(buffer_, position_, std::min(length, kMaxTextLineLength));
      position_ = end + 1;
      return true;
    }
    if (eof_) {
      if (position_ == buffer_.size()) return false;
      line.assign(buffer_, position_, kMaxTextLineLength);
      position_ = buffer_.size();
      return true;
    }
    searched = buffer_.size() - position_;
    // One byte more than the bound: it may be the CR of a line that fits.
    if (searched > kMaxTextLineLength + 1) {
      line.assign(buffer_, position_, kMaxTextLineLength);
      SkipRestOfLine();
      return true;
    }
    Fill();
  }
}

void TextFileReader::SkipRestOfLine() {
  for (;;) {
    size_t end = buffer_.find('\n', position_);
    if (end != std::string::npos) {
      position_ = end + 1;
      return;
    }
    position_ = buffer_.size();
    if (!Fill()) return;
  }
}

std::string TextFileReader::NextLine() {
  std::string line;
  if (!ReadLine(line)) RaiseRunTimeErrorAbout(kInputPastEnd, path_);
  return line;
}

bool TextFileReader::AtEnd() {
  while (position_ == buffer_.size() && !eof_) Fill();
  return position_ == buffer_.size();
}

void TextFileReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  buffer_.clear();
  position_ = 0;
  eof_ = true;
}

std::string ReadFilePrefix(const std::string& path, size_t count) {
  FileDescriptor file{OpenForReading(path, ResolvePath(path))};
  std::string bytes;
  if (!ReadUpTo(file.fd, count, bytes)) RaiseRunTimeError(ErrorCodeForErrno(errno));
  return bytes;
}

void ReplaceFile(const std::string& path, std::string_view contents) {
  std::string resolved = ResolvePath(path);
  FileIdentity* identity = IdentityForWriting(path, resolved);
  if (identity == nullptr) RaiseFileError(errno, resolved);
  FileIdentity& file = *identity;
  FileDescriptor directory{OpenDirectoryOf(file)};
  mode_t mode = ModeForReplacing(directory.fd, file);
  std::string temporary;
  FileDescriptor out{CreateTemporaryBeside(directory.fd, file, temporary)};
  if (out.fd < 0) RaiseFileError(errno, file.path);

  struct stat written;
  bool done = fchmod(out.fd, mode) == 0 && WriteAll(out.fd, contents) && fsync(out.fd) == 0 &&
              fstat(out.fd, &written) == 0;
  int error = errno;
  if (done) {
    int fd = out.fd;
    out.fd = -1;
    // The rename replaces whatever is at the name by then, a link included,
    // and never writes through it.
    done = close(fd) == 0 &&
           renameat(directory.fd, temporary.c_str(), directory.fd, file.name.c_str()) == 0;
    error = errno;
  }
  if (!done) {
    unlinkat(directory.fd, temporary.c_str(), 0);
    RaiseFileError(error, file.path);
  }
  NowNames(file, written);
}

std::string ReadRecord(const std::string& path, int64_t recordLength, int64_t recordNumber) {
  off_t offset = RecordOffset(recordLength, recordNumber);
  FileDescriptor file{OpenForReading(path, ResolvePath(path))};
  std::string record(static_cast<size_t>(recordLength), '\0');
  size_t got = 0;
  while (got < record.size()) {
    ssize_t n = pread(file.fd, record.data() + got, record.size() - got,
                      offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseRunTimeError(ErrorCodeForErrno(errno));
    if (n == 0) RaiseRunTimeError(kInputPastEnd);
    got += static_cast<size_t>(n);
  }
  return record;
}

RecordFile::RecordFile(const std::string& path) {
  std::string resolved = ResolvePath(path);
  FileIdentity* file = IdentityForWriting(path, resolved);
  if (file == nullptr) RaiseFileError(errno, resolved);
  path_ = file->path;
  FileDescriptor directory{OpenDirectoryOf(*file)};
  // Non-blocking: a fifo put at the name fails at once instead of holding
  // the door until someone reads it.
  FileDescriptor opened{
      openat(directory.fd, file->name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  if (opened.fd < 0) RaiseOpenFailure(directory.fd, *file, errno);
  struct stat now;
  if (fstat(opened.fd, &now) != 0) RaiseFileError(errno, path_);
  if (!IsTheFile(*file, now)) RaiseReplaced(*file, now);
  std::swap(fd_, opened.fd);
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) close(fd_);
}

void RecordFile::Write(int64_t recordLength, int64_t recordNumber, std::string_view record) {
  off_t offset = RecordOffset(recordLength, recordNumber);
  if (record.size() != static_cast<uint64_t>(recordLength)) {
    RaiseRunTimeError(kIllegalFunctionCall);
  }
  size_t done = 0;
  while (done < record.size()) {
    ssize_t n = pwrite(fd_, record.data() + done, record.size() - done,
                       offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseFileError(errno, path_);
    if (n == 0) RaiseRunTimeError(kDiskFull);
    done += static_cast<size_t>(n);
  }
}

void RecordFile::Close() {
  FileDescriptor file{fd_};
  fd_ = -1;
  CloseChecked(file, path_);
}

void WriteRecord(const std::string& path, int64_t recordLength, int64_t recordNumber,
                 std::string_view record) {
  RecordFile file(path);
  file.Write(recordLength, recordNumber, record);
  file.Close();
}

void AppendToFile(const std::string& path, std::string_view text) {
  std::string resolved = ResolvePath(path);
  FileDescriptor file{OpenForAppending(resolved)};
  // One write: a second write could land after another node's line.
  ssize_t n;
  do {
    n = write(file.fd, text.data(), text.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) RaiseFileError(errno, resolved);
  if (static_cast<size_t>(n) < text.size()) RaiseRunTimeError(kDiskFull);
  CloseChecked(file, resolved);
}

}  // namespace lintel
