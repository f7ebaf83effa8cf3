// Score entries as readable test failures: "{1200, Ann}".
#pragma once

#include <ostream>

#include "lintel/extras/score_list.h"

namespace lintel {

inline void PrintTo(const ScoreEntry& entry, std::ostream* out) {
  *out << "{" << entry.score << ", " << entry.name << "}";
}

}  // namespace lintel
