#include "lintel/supervision/supervision_state.h"

#include "platform/basics/state_reset.h"

namespace lintel {

SupervisionState supervisionState;
const StateReset supervisionStateReset{ToDefaults(supervisionState)};

}  // namespace lintel
