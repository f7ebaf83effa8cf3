#include "lifecycle/write_back.h"
#include "platform/run_time_error.h"

namespace lintel {
void WritePcboardSys() { RaiseRunTimeError(73); }
void WriteUsersSys() { RaiseRunTimeError(73); }
}  // namespace lintel
