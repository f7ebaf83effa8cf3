/*
 * Keeps scores in rank order and converts them to and from text, one line with score, blank and
 * name for each entry. ParseScoreList skips lines it cannot read, then sorts and cuts; RankScore
 * places a new score in a list that is already sorted. Names are cleaned on both routes, so none
 * can break a line or the bulletin's markup.
 */
#include "lintel/extras/score_list.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "lintel/console/door_print.h"
#include "platform/basics/text_helpers.h"

namespace lintel {

namespace {

// A name holding a pair of markup characters would recolour the bulletin
// and lose the characters.
bool Unsafe(unsigned char c) {
  return c < 32 || c == 127 ||
         kMarkupCharacters.find(static_cast<char>(c)) != std::string_view::npos;
}

bool ParseEntry(std::string_view line, ScoreEntry& entry) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  size_t blank = line.find(' ');
  // Only the first blank separates, so "700 Ann Lee" gives 700 and "Ann Lee"; a line that starts
  // with a blank has no score.
  if (blank == std::string_view::npos || blank == 0) return false;
  auto [end, error] = std::from_chars(line.data(), line.data() + blank, entry.score);
  // The number must fill the whole field and fit: "12x Ann" stops at the x and is refused.
  if (error != std::errc() || end != line.data() + blank) return false;
  entry.name = SafeScoreName(line.substr(blank + 1));
  return !entry.name.empty();
}

}  // namespace

std::string SafeBulletinText(std::string_view text, size_t maxLength) {
  std::string safe;
  for (char c : text) {
    if (!Unsafe(static_cast<unsigned char>(c))) safe += c;
  }
  safe = Trim(safe);
  // The cut can fall just after a blank, hence the second Trim.
  return safe.size() > maxLength ? Trim(std::string_view(safe).substr(0, maxLength)) : safe;
}

std::string SafeScoreName(std::string_view name) {
  return SafeBulletinText(name, kMaxScoreNameLength);
}

int RankScore(std::vector<ScoreEntry>& list, int64_t score, std::string_view name) {
  // Strictly lower, so a tie ranks below the earlier entry: a new 500 in 700, 500, 300 takes place
  // 3. With no lower score the place is the end of the list.
  auto place = std::find_if(list.begin(), list.end(),
                            [score](const ScoreEntry& entry) { return entry.score < score; });
  // Taken before the insert, which invalidates the iterator.
  auto index = static_cast<size_t>(place - list.begin());
  if (index >= kTopTenEntries) return 0;
  std::string safe = SafeScoreName(name);
  if (safe.empty()) safe = "Anonymous";
  list.insert(place, ScoreEntry{score, std::move(safe)});
  if (list.size() > kTopTenEntries) list.resize(kTopTenEntries);
  return static_cast<int>(index) + 1;
}

std::vector<ScoreEntry> ParseScoreList(std::string_view text) {
  std::vector<ScoreEntry> list;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline has end at npos, where end + 1 would wrap to 0 and the loop
    // would never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ScoreEntry entry;
    if (ParseEntry(line, entry)) list.push_back(std::move(entry));
  }
  // Stable, so equal scores keep their order in the file; sorting first makes the cut below drop
  // the lowest.
  std::stable_sort(list.begin(), list.end(),
                   [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
  if (list.size() > kTopTenEntries) list.resize(kTopTenEntries);
  return list;
}

std::string FormatScoreList(const std::vector<ScoreEntry>& list) {
  std::string text;
  for (const ScoreEntry& entry : list) {
    text += std::to_string(entry.score) + ' ' + entry.name + '\n';
  }
  return text;
}

}  // namespace lintel
