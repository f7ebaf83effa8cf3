/*
 * Renders bytes as text, so "\xff" followed by "A" shows as <ff>A; unsigned char keeps high bytes
 * to two digits.
 */
#include "support/telnet_bytes.h"

#include <cstdio>

namespace lintel {

std::string Visible(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f) {
      shown += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02x>", c);
      shown += hex;
    }
  }
  return shown;
}

}  // namespace lintel
