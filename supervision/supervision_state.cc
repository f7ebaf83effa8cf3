#include "supervision/supervision_state.h"

namespace lintel {

SupervisionState supervisionState;

}  // namespace lintel
