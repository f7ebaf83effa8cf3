// A scratch copy of the sample door directory for one run of the door, with
// a local DOOR.SYS of the sample sysop's (the sample ships no drop file) and
// the rewrites the tests need; removed, with everything in it, at the end.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace e2e {

// File names with their contents.
using Snapshot = std::map<std::string, std::string>;

class DoorDirectory {
 public:
  DoorDirectory();
  ~DoorDirectory();
  DoorDirectory(const DoorDirectory&) = delete;
  DoorDirectory& operator=(const DoorDirectory&) = delete;

  // The door's working directory.
  const std::filesystem::path& path() const { return path_; }
  // A path beside the door's directory, for the test's own files.
  std::filesystem::path Beside(const std::string& name) const { return root_ / name; }
  // Where a run's standard output and error go.
  std::filesystem::path LogPath() const { return Beside("door.log"); }

  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& content) const;
  // Line n (from 1) of a CR LF text file replaced by text.
  void SetLine(const std::string& name, size_t n, const std::string& text) const;
  // Every file of the directory with its content: what a run changed.
  Snapshot Files() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path path_;
};

// The names of the files added, removed or changed between two snapshots.
std::set<std::string> ChangedFiles(const Snapshot& before, const Snapshot& after);

// The lines of a text whose lines all end in CR LF.
std::vector<std::string> CrLfLines(const std::string& text);
std::string JoinCrLf(const std::vector<std::string>& lines);

// DOOR.SYS made a remote call: the caller on COM1 at 19200 bps.
void MakeRemoteCall(const DoorDirectory& door);

// A DOOR32.SYS of JOHN DOE's (node 3, 45 minutes left) as a host writes it,
// lines ended by lineEnd, named by the configuration as door32.sys.
void WriteDoor32Sys(const DoorDirectory& door, const std::string& commType,
                    const std::string& handle, const std::string& lineEnd = "\n");

// The file the batch below writes.
inline constexpr const char* kBatchArguments = "batch.args";
// REELIX_4.BAT replaced by one that writes each argument it gets on a line
// of its own to kBatchArguments.
void RecordBatchArguments(const DoorDirectory& door);

}  // namespace e2e
