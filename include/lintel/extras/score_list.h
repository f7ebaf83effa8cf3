// A top-ten score list as records and as text, with no file behind it: the
// ranking, the names made safe, and the list's plain text form.
//
// The text form, one entry a line, best first:
//
//     <score> <name>\n
//
// the score a decimal integer (a leading "-" for a negative one, nothing
// else before its digits), one blank, then the name to the line end. A
// higher score is better. Reading takes a CR before the line end as part of
// the line end, skips every line that is not of this form (or whose name is
// empty once made safe), keeps the entries in the order of the file among
// equal scores, and keeps the best ten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lintel {

inline constexpr size_t kTopTenEntries = 10;
inline constexpr size_t kMaxScoreNameLength = 30;

struct ScoreEntry {
  int64_t score = 0;
  std::string name;
  bool operator==(const ScoreEntry&) const = default;
};

// Text that is safe in the list and in its bulletin: line ends, other
// control characters and the colour-markup characters (@ ^ | ~ ` { }, which
// have no escape) taken out, blanks trimmed from both ends, cut to
// maxLength bytes. Other bytes, code page 437 letters among them, stay.
std::string SafeBulletinText(std::string_view text, size_t maxLength);

// The name as the list keeps it: safe text of at most kMaxScoreNameLength.
std::string SafeScoreName(std::string_view name);

// Enters a score in a list that is best first: after every entry with a
// score as high or higher (a tie keeps the earlier entry first), the list
// cut to ten. Returns its place, 1 to 10, or 0 when it is not among the ten
// (the list is then unchanged). The name is made safe first; one with
// nothing left is entered as "Anonymous".
int RankScore(std::vector<ScoreEntry>& list, int64_t score, std::string_view name);

// The entries the text holds, best first, at most ten.
std::vector<ScoreEntry> ParseScoreList(std::string_view text);

// The text form of a list.
std::string FormatScoreList(const std::vector<ScoreEntry>& list);

}  // namespace lintel
