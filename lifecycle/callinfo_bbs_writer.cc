#include "lifecycle/write_back.h"
#include "platform/run_time_error.h"

namespace lintel {
void WriteCallinfoBbs() { RaiseRunTimeError(73); }
}  // namespace lintel
