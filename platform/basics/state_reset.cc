#include "platform/basics/state_reset.h"

#include <utility>
#include <vector>

namespace lintel {

namespace {

// Built on first use: states in other files enrol during static
// initialisation, in no fixed order.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

StateReset::StateReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetEveryState() {
  for (const std::function<void()>& reset : Resets()) reset();
}

}  // namespace lintel
