/*
 * Raises run-time error 73 on every call and reads no file.
 */
#include "dropfiles/drop_file_readers.h"
#include "platform/run_time_error.h"

namespace lintel {
void ReadSfdoorsDat() { RaiseRunTimeError(73); }
}  // namespace lintel
