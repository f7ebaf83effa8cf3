// Files as the door sees them: DOS names found case-insensitively, text read
// line by line, drop files replaced through a temporary file and a rename,
// record files updated in place, and log lines appended in one write. What
// the door writes back goes to the file it read, never to another put at
// its name during the call (file_identity.h).
// Every failure is raised as a run-time error with the error table's code.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lintel {

// The path as given when it exists, else with each component matched
// case-insensitively within its directory; components that match nothing
// are kept as given.
std::string ResolvePath(const std::string& path);

// True when a file or directory of that name exists (case-insensitively).
bool PathExists(const std::string& path);

bool IsDirectory(const std::string& path);

// Length in bytes; a run-time error when the file cannot be examined.
int64_t FileLength(const std::string& path);

// Longer lines are cut to this many bytes and the rest of the line is
// skipped, so a line without an end in sight cannot exhaust memory. Far more
// than any drop file, configuration or screen of text holds in one line.
constexpr size_t kMaxTextLineLength = 1024 * 1024;

// A text file read line by line: lines end at LF, a CR before it is dropped,
// and a last line without a line end is a line. Reads in blocks and cuts
// lines at kMaxTextLineLength, so a file of any size and any line length is
// read in bounded memory.
class TextFileReader {
 public:
  explicit TextFileReader(const std::string& path);  // 53, 76, 70, ...
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Reads the next line; false at the end of the file.
  bool ReadLine(std::string& line);
  // Reads the next line; reading past the end is run-time error 62.
  std::string NextLine();
  bool AtEnd();
  void Close();

 private:
  bool Fill();
  void SkipRestOfLine();
  std::string path_;  // as opened, to name it in errors
  int fd_ = -1;
  std::string buffer_;
  size_t block_;  // the next read's size
  size_t position_ = 0;
  bool eof_ = false;
};

// Reads up to count bytes from the start of a file.
std::string ReadFilePrefix(const std::string& path, size_t count);

// The mode a new file takes: 0644 less the umask.
mode_t NewFileMode();

// Reads fd until count bytes or its end into bytes, again after an
// interrupted read; false with errno set when the system refuses.
bool ReadUpTo(int fd, size_t count, std::string& bytes);

// Writes every byte to fd, again after an interrupted or partial write;
// false with errno set when the system refuses.
bool WriteAll(int fd, std::string_view bytes);

// Replaces a file whole: the contents go to a new file of a random name
// beside it, which is renamed over the name, so a failed write leaves the
// original intact. The file is the one the path's first read found (a link
// followed then), in the directory held since; for a path never read, the
// one found now. When the name holds another file or a link by now, nothing
// is written: run-time error 75, its subject saying so. A file that vanished
// meanwhile is made again with the mode it had; the replacement keeps the
// file's mode.
void ReplaceFile(const std::string& path, std::string_view contents);

// Reads record n (from 1) of a file of fixed-length records; a record that
// the file does not hold in full is run-time error 62.
std::string ReadRecord(const std::string& path, int64_t recordLength, int64_t recordNumber);

// A file of fixed-length records opened to rewrite them in place: the file
// the path's first read found, never created, never through a link. A name
// that holds another file or a link by now is run-time error 75, its
// subject saying so; a file gone is 53. Opening several before writing any
// lets a write-back of two files write neither when one is refused.
class RecordFile {
 public:
  explicit RecordFile(const std::string& path);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Rewrites record n (from 1) in place, without truncating the file.
  void Write(int64_t recordLength, int64_t recordNumber, std::string_view record);
  // Once, after the writes: a failed close is a run-time error.
  void Close();

 private:
  std::string path_;  // as identified, to name it in errors
  int fd_ = -1;
};

// One record rewritten through a RecordFile.
void WriteRecord(const std::string& path, int64_t recordLength, int64_t recordNumber,
                 std::string_view record);

// Appends with one write on a file opened with O_APPEND, so that nodes
// appending at the same moment never interleave; created when missing. A
// link at the name is followed only when it belongs to the door's user or
// to root, to a file with no other hard link and not through a further
// link; any other is refused as permission denied (70), its subject saying
// why.
void AppendToFile(const std::string& path, std::string_view text);

}  // namespace lintel
