// One reset for every module-wide state, for tests: each state enrols how it
// goes back to its defaults where it is defined, so a new state is reset
// with the others without a list to keep up.
#pragma once

#include <functional>

namespace lintel {

// Defined at namespace scope beside a module-wide state; from then on
// ResetEveryState runs its reset.
class StateReset {
 public:
  explicit StateReset(std::function<void()> reset);
};

// The reset of a plain record: its default member values.
template <class Record>
std::function<void()> ToDefaults(Record& record) {
  return [&record] { record = Record{}; };
}

void ResetEveryState();

}  // namespace lintel
