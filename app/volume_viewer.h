// The tape index and the volume listings, page by page, until the caller
// quits with Q.
#pragma once

#include <string>

namespace reelix {

void RunVolumeViewer();

// The listing file for a volume answer: the answer trimmed, when it is made
// of letters and digits alone and names no device or directory; else the
// empty path, which opens nothing.
std::string VolumeListingPath(const std::string& answer);

}  // namespace reelix
