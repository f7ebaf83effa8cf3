// The real door taking a remote call from an ANSI terminal: a scratch copy of
// a door directory whose DOOR.SYS puts the caller on COM1, the door started
// there on a pty, its probe answered, its main menu waiting for a choice.
// The copy goes, with everything in it, when the call object does.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "pty_program.h"

namespace bench {

class ScratchDoorDirectory {
 public:
  explicit ScratchDoorDirectory(const std::filesystem::path& example) {
    std::string pattern = (std::filesystem::temp_directory_path() / "reelix-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    path_ = root_ / "door";
    try {
      std::filesystem::copy(example, path_, std::filesystem::copy_options::recursive);
      MakeRemoteCall();
    } catch (...) {
      Remove();
      throw;
    }
  }

  ~ScratchDoorDirectory() { Remove(); }

  ScratchDoorDirectory(const ScratchDoorDirectory&) = delete;
  ScratchDoorDirectory& operator=(const ScratchDoorDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  // Lines 1 and 2 of DOOR.SYS: the caller's port and rate.
  void MakeRemoteCall() const {
    const std::filesystem::path file = path_ / "DOOR.SYS";
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    size_t lineOneEnd = text.find("\r\n");
    size_t lineTwoEnd = lineOneEnd == std::string::npos ? lineOneEnd : text.find("\r\n", lineOneEnd + 2);
    if (lineTwoEnd == std::string::npos) throw std::runtime_error("DOOR.SYS has fewer than 3 lines");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "COM1:\r\n19200" << text.substr(lineTwoEnd);
    if (!out) throw std::runtime_error("cannot write DOOR.SYS");
  }

  void Remove() const {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path root_;
  std::filesystem::path path_;
};

inline constexpr double kDoorWaitSeconds = 10;

class DoorCall {
 public:
  explicit DoorCall(const std::filesystem::path& exampleDirectory)
      : directory_(exampleDirectory), door_(REELIX_BINARY, {"reelix.cfg"}, directory_.path().string()) {
    door_.Await("\x1b[6n", Seen::Bytes, kDoorWaitSeconds);  // cursor position request
    door_.Type("\x1b[1;1R");                                // report: row 1, column 1
    door_.Await("Enter The Number Of Your Choice? ", Seen::Text, kDoorWaitSeconds);
  }

  PtyProgram& door() { return door_; }

  // Choice 3: the file-name prompt, which echoes up to 12 characters.
  void OpenRestorePrompt() {
    door_.Type("3");
    door_.Await("To The BBS For Download? >", Seen::Text, kDoorWaitSeconds);
  }

 private:
  ScratchDoorDirectory directory_;
  PtyProgram door_;  // ends before its directory goes
};

}  // namespace bench
