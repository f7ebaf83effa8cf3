// Puts every module-wide record of the framework back to its defaults: each
// one enrols its reset with state_reset.h, so none can be left out.
#pragma once

namespace lintel {

void ResetFrameworkState();

}  // namespace lintel
