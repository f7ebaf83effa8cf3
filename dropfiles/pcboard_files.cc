#include "dropfiles/pcboard_files.h"

#include <algorithm>

namespace lintel {

std::string PcboardSysBesideUsersSys(const std::string& usersSysPath) {
  return usersSysPath.substr(0, usersSysPath.size() - std::min<size_t>(9, usersSysPath.size())) +
         "PCBOARD.SYS";
}

}  // namespace lintel
