/*
 * Carries out the platform's file operations on paths whose letter case may differ from the
 * disk's. Each path goes through ResolvePath first, and the resolved path is what gets opened and
 * what most errors name. Failed reads and writes leave as exceptions, with descriptors closed on
 * the way out. Replacing a file goes through a temporary file and a rename, while records are read
 * and written in place at computed offsets.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/run_time_error.h"

namespace lintel {

namespace {

constexpr size_t kBlockSize = 64 * 1024;

// DOS names compare without regard to ASCII case; other bytes must match.
bool SameNameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  // Equal only when both names ended together, so "ab" does not match "abc".
  return *a == *b;
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link whose target is missing still counts as present.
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
    // With READ.ME and Read.me on disk and read.me asked for, READ.ME is kept, as 'E' sorts before
    // 'e'.
    if (!found || match > entry->d_name) match = entry->d_name;
    found = true;
  }
  closedir(dir);
  return found;
}

// Works on the text alone and skips repeated and trailing slashes: "a//b/" gives "a", "/b" gives
// "/" and "b" gives ".".
std::string ParentOf(const std::string& path) {
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return "/";
  size_t slash = path.rfind('/', end);
  if (slash == std::string::npos) return ".";
  size_t parentEnd = path.find_last_not_of('/', slash);
  return parentEnd == std::string::npos ? "/" : path.substr(0, parentEnd + 1);
}

bool IsResolvedDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The error-table code for a failed operation on a resolved path: a missing
// file and a missing directory on the way to it are told apart.
int16_t FileErrorCode(int error, const std::string& resolved) {
  switch (error) {
    // For /a/b.txt this gives 53 when /a is a directory and 76 when it is not.
    case ENOENT: return IsResolvedDirectory(ParentOf(resolved)) ? kFileNotFound : kPathNotFound;
    case EISDIR: return kPathFileAccessError;
    default: return ErrorCodeForErrno(error);
  }
}

[[noreturn]] void RaiseFileError(int error, const std::string& resolved) {
  RaiseRunTimeErrorAbout(FileErrorCode(error, resolved), resolved);
}

// Closes the descriptor when an error unwinds the caller; -1 means there is nothing to close. This
// close ignores its result, so the writers close explicitly on success to learn of late errors.
struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
};

// Opens an existing file for reading; a directory is not a file.
int OpenForReading(const std::string& resolved) {
  int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseFileError(errno, resolved);
  struct stat st;
  // Opening a directory read-only succeeds, so its kind is checked here. The error is kept in a
  // variable because close may change errno.
  int error = fstat(fd, &st) != 0 ? errno : (S_ISDIR(st.st_mode) ? EISDIR : 0);
  if (error != 0) {
    close(fd);
    RaiseFileError(error, resolved);
  }
  return fd;
}

void CloseChecked(FileDescriptor& file, const std::string& resolved) {
  int fd = file.fd;
  // Cleared first, so that the destructor does not close the same number again when RaiseFileError
  // throws.
  file.fd = -1;
  // On Linux the descriptor is gone even after EINTR, so the close is not repeated.
  if (close(fd) != 0 && errno != EINTR) RaiseFileError(errno, resolved);
}

// Writes every byte; false with errno set when the system refuses.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      // A write that takes nothing sets no errno, and trying again could loop forever, so it is
      // reported as a full disk.
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

off_t RecordOffset(int64_t recordLength, int64_t recordNumber) {
  // Dividing the limit keeps the check itself from overflowing, and it leaves room for the whole
  // record, not just its start. With a length of 128, record 3 starts at byte 256.
  if (recordLength <= 0 || recordNumber < 1 ||
      recordNumber > std::numeric_limits<off_t>::max() / recordLength) {
    RaiseRunTimeError(kIllegalFunctionCall);
  }
  return static_cast<off_t>((recordNumber - 1) * recordLength);
}

mode_t NewFileMode() {
  // The umask can be read only by setting it, so it is put back at once. A mask of 077 turns 0644
  // into 0600.
  mode_t mask = umask(0);
  umask(mask);
  return 0644 & ~mask;
}

}  // namespace

// Respells a path component by component from the left, looking each one up in the directory
// matched so far. From the first component without a match, the rest stays as given, so a new file
// gets the caller's spelling: with a directory "data" on disk, "DATA/New.txt" becomes
// "data/New.txt".
std::string ResolvePath(const std::string& path) {
  // A path that exists as spelt is taken without listing any directory. Returning an empty one
  // here also lets path[0] be read below.
  if (path.empty() || Exists(path)) return path;
  bool absolute = path[0] == '/';
  std::string resolved;
  size_t start = 0;
  bool matching = true;
  for (bool first = true;; first = false) {
    size_t slash = path.find('/', start);
    std::string component = path.substr(start, slash == std::string::npos ? slash : slash - start);
    // The component before a leading slash is empty, so for an absolute path this makes resolved
    // "/" before the first lookup.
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
  // stat follows links, so a link with a missing target does not exist here, although ResolvePath
  // accepts its name.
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

// fd_ is opened from path_, so the class must declare path_ first.
TextFileReader::TextFileReader(const std::string& path)
    : path_(ResolvePath(path)), fd_(OpenForReading(path_)) {}

TextFileReader::~TextFileReader() { Close(); }

// Drops the bytes already consumed, then appends up to one block after the unread ones. Returns
// false at the end of the file or once closed; a failed read raises.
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
  buffer_.resize(old + kBlockSize);
  ssize_t n;
  do {
    n = read(fd_, buffer_.data() + old, kBlockSize);
  } while (n < 0 && errno == EINTR);
  // Cut back before the error is raised, so the unused zero bytes are never taken for text.
  buffer_.resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
  if (n < 0) RaiseRunTimeErrorAbout(ErrorCodeForErrno(errno), path_);
  if (n == 0) eof_ = true;
  return n > 0;
}

// Gives the next line without its LF or CRLF, and false once nothing is left. A last line without
// a newline still counts, and a line over kMaxTextLineLength is cut there and its remainder
// skipped.
bool TextFileReader::ReadLine(std::string& line) {
  // Bytes already searched are not searched again after a refill, so a
  // line longer than a block costs linear time.
  size_t searched = 0;
  for (;;) {
    size_t end = buffer_.find('\n', position_ + searched);
    if (end != std::string::npos) {
      size_t length = end - position_;
      // For an empty line, the byte before end is not part of the line, so the length is tested
      // first.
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
    // Counted from position_, because Fill moves the unread bytes to the front of the buffer.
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

// Marks the whole buffer consumed before each refill, so a line of any length is passed over
// without the buffer growing.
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

// May read from the file: an empty buffer does not prove the end, only a read that brings nothing
// does. Bytes fetched here stay in the buffer for ReadLine.
bool TextFileReader::AtEnd() {
  while (position_ == buffer_.size() && !eof_) Fill();
  return position_ == buffer_.size();
}

// Can be called again, as the destructor does after an explicit call. Afterwards ReadLine returns
// false and AtEnd true.
void TextFileReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  buffer_.clear();
  position_ = 0;
  eof_ = true;
}

std::string ReadFilePrefix(const std::string& path, size_t count) {
  FileDescriptor file{OpenForReading(ResolvePath(path))};
  std::string bytes(count, '\0');
  size_t got = 0;
  while (got < count) {
    ssize_t n = read(file.fd, bytes.data() + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseRunTimeError(ErrorCodeForErrno(errno));
    // A file shorter than count is no error; the result is just shorter.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

void ReplaceFile(const std::string& path, std::string_view contents) {
  std::string resolved = ResolvePath(path);
  // A drop file reached through a link is replaced where it really lives,
  // so the host reading the link's target gets the write-back.
  if (char* target = realpath(resolved.c_str(), nullptr)) {
    resolved = target;
    free(target);
  }
  // Made in the target's own directory, because rename cannot cross file systems.
  std::string temporary = resolved + ".tmpXXXXXX";
  FileDescriptor file{mkostemp(temporary.data(), O_CLOEXEC)};
  if (file.fd < 0) RaiseFileError(errno, resolved);

  struct stat original;
  // mkostemp creates the file with mode 0600, so the old file's mode, or that of a new file, is
  // set before the rename.
  mode_t mode = stat(resolved.c_str(), &original) == 0 ? (original.st_mode & 07777) : NewFileMode();
  bool written = fchmod(file.fd, mode) == 0 && WriteAll(file.fd, contents) && fsync(file.fd) == 0;
  // Saved before unlink can change errno; it is used only when a step failed.
  int error = errno;
  if (written) {
    int fd = file.fd;
    file.fd = -1;
    // The close comes before the rename because a write error may surface only there, and the old
    // file must then stay.
    written = close(fd) == 0 && rename(temporary.c_str(), resolved.c_str()) == 0;
    error = errno;
  }
  if (!written) {
    unlink(temporary.c_str());
    RaiseFileError(error, resolved);
  }
}

std::string ReadRecord(const std::string& path, int64_t recordLength, int64_t recordNumber) {
  off_t offset = RecordOffset(recordLength, recordNumber);
  FileDescriptor file{OpenForReading(ResolvePath(path))};
  std::string record(static_cast<size_t>(recordLength), '\0');
  size_t got = 0;
  while (got < record.size()) {
    // Resumes after a short read: with 50 of 128 bytes of record 3 in hand, the next call asks for
    // 78 at offset 306.
    ssize_t n = pread(file.fd, record.data() + got, record.size() - got,
                      offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseRunTimeError(ErrorCodeForErrno(errno));
    // A record that is only partly in the file raises as well, so a short one is never returned.
    if (n == 0) RaiseRunTimeError(kInputPastEnd);
    got += static_cast<size_t>(n);
  }
  return record;
}

void WriteRecord(const std::string& path, int64_t recordLength, int64_t recordNumber,
                 std::string_view record) {
  off_t offset = RecordOffset(recordLength, recordNumber);
  // A shorter record would leave old bytes in its slot and a longer one would run into the next.
  // Checked before the open, so a bad call creates no file.
  if (record.size() != static_cast<uint64_t>(recordLength)) {
    RaiseRunTimeError(kIllegalFunctionCall);
  }
  std::string resolved = ResolvePath(path);
  // Without O_TRUNC the other records stay. Writing past the end leaves a gap that reads as zero
  // bytes.
  FileDescriptor file{open(resolved.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)};
  if (file.fd < 0) RaiseFileError(errno, resolved);
  size_t done = 0;
  while (done < record.size()) {
    ssize_t n = pwrite(file.fd, record.data() + done, record.size() - done,
                       offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseFileError(errno, resolved);
    if (n == 0) RaiseRunTimeError(kDiskFull);
    done += static_cast<size_t>(n);
  }
  CloseChecked(file, resolved);
}

void AppendToFile(const std::string& path, std::string_view text) {
  std::string resolved = ResolvePath(path);
  // O_APPEND puts the write at the end as it is at that moment, even if another process has just
  // made the file longer.
  FileDescriptor file{open(resolved.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
  if (file.fd < 0) RaiseFileError(errno, resolved);
  // One write: a second write could land after another node's line.
  ssize_t n;
  do {
    n = write(file.fd, text.data(), text.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) RaiseFileError(errno, resolved);
  // The part that fitted stays in the file when this raises.
  if (static_cast<size_t>(n) < text.size()) RaiseRunTimeError(kDiskFull);
  CloseChecked(file, resolved);
}

}  // namespace lintel
