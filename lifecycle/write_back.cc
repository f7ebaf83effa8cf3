#include "lifecycle/write_back.h"
#include "platform/run_time_error.h"

namespace lintel {
void WriteBackDropFile() { RaiseRunTimeError(73); }
}  // namespace lintel
