#include "platform/line/ancestors.h"

#include <unistd.h>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/basics/proc_file.h"

namespace lintel {

namespace {

// Far more than a stat record holds; its command name is at most 64 bytes.
constexpr size_t kStatCap = 4096;
// Bounds the walk should processes end and their pids be reused meanwhile.
constexpr size_t kMaxDepth = 1024;

// The parent's pid from /proc/PID/stat: "PID (NAME) STATE PPID ...". The name
// may hold blanks and parentheses itself, so the fields after it are found
// from the last ')'.
std::optional<pid_t> ParentOf(pid_t pid) {
  std::optional<std::string> stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat", kStatCap);
  if (!stat) return std::nullopt;
  size_t nameEnd = stat->rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::string_view rest(*stat);
  rest.remove_prefix(nameEnd + 1);
  // " S PPID": a blank, the state letter, a blank.
  if (rest.size() < 4 || rest[0] != ' ' || rest[2] != ' ') return std::nullopt;
  rest.remove_prefix(3);
  pid_t parent = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parent);
  if (error != std::errc() || end == rest.data() || parent < 0) return std::nullopt;
  return parent;
}

}  // namespace

Ancestry Ancestors() {
  Ancestry ancestry;
  // A parent of 0 lies outside this process's pid namespace, out of sight;
  // the chain ends truly only at pid 1.
  for (pid_t pid = getppid(); pid > 0;) {
    if (ancestry.pids.size() == kMaxDepth) break;
    ancestry.pids.push_back(pid);
    if (pid == 1) {
      ancestry.complete = true;
      break;
    }
    std::optional<pid_t> parent = ParentOf(pid);
    if (!parent) break;
    pid = *parent;
  }
  return ancestry;
}

}  // namespace lintel
