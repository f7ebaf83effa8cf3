// What the door says about its command line: the usage that --help prints
// (and an unusable command line gets on standard error), and the version.
#pragma once

namespace reelix {

extern const char kUsageText[];
extern const char kVersionText[];

}  // namespace reelix
