// The call as a sysop's node list shows it, from the caller record and the
// line, as of now.
#pragma once

#include "platform/screen/console_protocol.h"

namespace lintel {

CallListing DescribeCall();

}  // namespace lintel
