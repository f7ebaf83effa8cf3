// Small files of /proc read in one bounded piece, for the readings that the
// kernel writes there about processes and sockets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lintel {

// At most cap bytes of the file; empty when it cannot be opened or read.
std::optional<std::string> ReadProcFile(const std::string& path, size_t cap);

}  // namespace lintel
