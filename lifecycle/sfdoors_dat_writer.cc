#include "lifecycle/write_back.h"
#include "platform/run_time_error.h"

namespace lintel {
void WriteSfdoorsDat() { RaiseRunTimeError(73); }
}  // namespace lintel
