// Waiting, bounded, for a line to see its peer gone.
#pragma once

#include "platform/line/serial_line.h"

namespace lintel {

// Waits up to 5 s for the line to see its peer gone.
bool CarrierGoes(SerialLine& line);

}  // namespace lintel
