#include "platform/line/held_descriptors.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <string>

#include "platform/basics/proc_file.h"

namespace lintel {

namespace {

// Far more than a host holds for all its nodes; beyond it we do not say.
constexpr int kMaxDescriptors = 65536;
// An fdinfo record of a pty master is a few lines.
constexpr size_t kFdinfoCap = 4096;

std::optional<int> Number(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

bool ForEachHeldDescriptor(pid_t pid, const std::function<void(int fd, std::string_view target)>& each) {
  std::string directory = "/proc/" + std::to_string(pid) + "/fd";
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return false;
  int seen = 0;
  bool complete = true;
  for (;;) {
    errno = 0;
    dirent* entry = readdir(listing);
    // The listing ends with errno set when it could not be read through, as
    // when the process ended meanwhile.
    if (entry == nullptr) {
      if (errno != 0) complete = false;
      break;
    }
    std::optional<int> fd = Number(entry->d_name);
    if (!fd) continue;  // "." and ".."
    if (++seen > kMaxDescriptors) {
      complete = false;
      break;
    }
    char target[PATH_MAX];
    std::string link = directory + "/" + entry->d_name;
    ssize_t length = readlink(link.c_str(), target, sizeof target);
    // A descriptor closed since the listing holds nothing any more.
    if (length < 0 && errno == ENOENT) continue;
    if (length < 0) {
      complete = false;
      break;
    }
    each(*fd, std::string_view(target, static_cast<size_t>(length)));
  }
  closedir(listing);
  return complete;
}

std::string SocketLink(ino_t inode) { return "socket:[" + std::to_string(inode) + "]"; }

std::optional<unsigned> MasterPtyIndex(pid_t pid, int fd, std::string_view target) {
  // Where devpts is mounted with a multiplexer of its own, /dev/ptmx is a
  // link to it.
  if (target != "/dev/ptmx" && target != "/dev/pts/ptmx") return std::nullopt;
  std::optional<std::string> info =
      ReadProcFile("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd), kFdinfoCap);
  if (!info) return std::nullopt;
  constexpr std::string_view kKey = "\ntty-index:";
  size_t at = info->find(kKey);
  if (at == std::string::npos) return std::nullopt;
  std::string_view rest(*info);
  rest.remove_prefix(at + kKey.size());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  unsigned index = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), index);
  if (error != std::errc() || end == rest.data()) return std::nullopt;
  return index;
}

}  // namespace lintel
