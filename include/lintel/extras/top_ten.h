// The top-ten score list in its file, shared by every node: adding a score
// locks the list (an flock on "<file>.lock" beside it), reads it, enters the
// score, writes the list to a temporary file in the same directory, fsyncs
// and renames it over the name, so nodes adding at once never tear the file
// or lose a score. The file's text form is described in score_list.h.
// A missing file is an empty list; lines that do not parse are skipped (and
// gone after the next write); a failure of the file system is a run-time
// error, as with every file operation of the framework.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lintel/extras/score_list.h"

namespace lintel {

// The list as it is now, best first.
std::vector<ScoreEntry> ReadTopTen(const std::string& path);

// Enters the score under the lock (see RankScore for the name and ties) and
// returns its place, 1 to 10, or 0 when it is not among the ten; the file
// is written either way, so a garbled one comes back clean.
int AddTopTenScore(const std::string& path, int64_t score, std::string_view name);

}  // namespace lintel
