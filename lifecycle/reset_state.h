// Puts every module-wide record of the framework back to its defaults.
#pragma once

namespace lintel {

void ResetFrameworkState();

}  // namespace lintel
