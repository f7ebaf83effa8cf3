// The directory where a uid's calls listen for a sysop's console. It is
// found from the uid alone, so that the host's service that starts the door
// and the sysop's shell that attaches find the same one.
#pragma once

#include <sys/types.h>

#include <string>

namespace lintel {

// LINTEL_RUN_DIR when set, else /run/user/UID/lintel when /run/user/UID
// exists, else /tmp/lintel-UID.
std::string RunDirectoryPath(uid_t uid);

// Makes the directory (mode 0700) when it is missing, then checks it as
// CheckRunDirectory does.
bool PrepareRunDirectory(const std::string& path, uid_t uid, std::string& whyNot);

// Whether path is a directory itself (no symlink), owned by uid and closed
// to group and others; false with why not.
bool CheckRunDirectory(const std::string& path, uid_t uid, std::string& whyNot);

// The longest socket path a Unix socket address holds.
constexpr size_t kMaxSocketPath = 107;

}  // namespace lintel
