// The test's side of a line: what the door sent it.
#pragma once

#include <cstddef>
#include <string>

namespace lintel {

// Reads count bytes from fd, or what came before it stayed quiet for 5 s.
std::string ReadFd(int fd, size_t count);

}  // namespace lintel
