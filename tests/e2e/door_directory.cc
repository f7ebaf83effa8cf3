/*
 * Builds a throwaway copy of the sample door directory and rewrites its text files for a test. The
 * copy sits in a "door" subdirectory of a fresh temporary root, so files placed beside it stay out
 * of Files() and of any comparison by ChangedFiles. A line edit runs through Read, CrLfLines,
 * JoinCrLf and Write, and the free functions at the end build on these to set up particular calls.
 */
#include "e2e/door_directory.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

DoorDirectory::DoorDirectory() {
  std::string pattern = (fs::temp_directory_path() / "reelix-e2e-XXXXXX").string();
  // mkdtemp fills in the X's in the buffer itself, so pattern holds the real directory name
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  path_ = root_ / "door";
  fs::copy(EXAMPLE_DOOR_DIR, path_, fs::copy_options::recursive);
  // Without an overwrite option this throws if the sample already holds a DOOR.SYS.
  fs::copy_file(SAMPLE_DOOR_SYS, path_ / "DOOR.SYS");
}

DoorDirectory::~DoorDirectory() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(root_, ignored);
}

std::string DoorDirectory::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DoorDirectory::Write(const std::string& name, const std::string& content) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + name);
}

void DoorDirectory::SetLine(const std::string& name, size_t n, const std::string& text) const {
  std::vector<std::string> lines = CrLfLines(Read(name));
  // at() throws for a line past the end, and for n = 0, where n - 1 wraps to a huge index.
  lines.at(n - 1) = text;
  Write(name, JoinCrLf(lines));
}

Snapshot DoorDirectory::Files() const {
  Snapshot files;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
    std::string name = entry.path().filename().string();
    // A subdirectory counts by name alone, so changes inside it go unnoticed.
    files[name] = entry.is_regular_file() ? Read(name) : "(not a file)";
  }
  return files;
}

std::set<std::string> ChangedFiles(const Snapshot& before, const Snapshot& after) {
  std::set<std::string> changed;
  for (const auto& [name, content] : before) {
    auto now = after.find(name);
    if (now == after.end() || now->second != content) changed.insert(name);
  }
  // The first pass found removed and changed files; this one adds those that are new.
  for (const auto& [name, content] : after) {
    if (!before.contains(name)) changed.insert(name);
  }
  return changed;
}

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // For "a\r\nb\r\n" the ends found are 1 and 4; start finishes at 6, the text's size, so no extra
  // line follows.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // A last line without its CR LF is kept, marked, so that comparisons show it.
  if (start != text.size()) lines.push_back(text.substr(start) + "(no CR LF)");
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void MakeRemoteCall(const DoorDirectory& door) {
  door.SetLine("DOOR.SYS", 1, "COM1:");
  door.SetLine("DOOR.SYS", 2, "19200");
}

void WriteDoor32Sys(const DoorDirectory& door, const std::string& commType,
                    const std::string& handle, const std::string& lineEnd) {
  std::string text;
  for (const std::string& line : {commType, handle, std::string("0"), std::string("Demo BBS 1.0"),
                                   std::string("27"), std::string("John Doe"), std::string("Zaphod"),
                                   std::string("50"), std::string("45"), std::string("1"),
                                   std::string("3")}) {
    text += line + lineEnd;
  }
  door.Write("door32.sys", text);
  door.SetLine("reelix.cfg", 1, "door32.sys");
}

void RecordBatchArguments(const DoorDirectory& door) {
  // printf reuses its format for each argument, and the quoted "$@" keeps an argument with spaces
  // on one line.
  door.Write("REELIX_4.BAT", std::string("#!/bin/sh\nprintf '%s\\n' \"$@\" > ") + kBatchArguments + "\n");
  // Write gives a file no execute permission of its own.
  fs::permissions(door.path() / "REELIX_4.BAT", fs::perms::owner_all);
}

}  // namespace e2e
