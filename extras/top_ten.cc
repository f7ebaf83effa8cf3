#include "lintel/extras/top_ten.h"

#include "platform/basics/shared_file.h"

namespace lintel {

namespace {

// Ten entries take well under a kilobyte; what lies past this is no list.
constexpr size_t kMaxListBytes = 64 * 1024;

}  // namespace

std::vector<ScoreEntry> ReadTopTen(const std::string& path) {
  return ParseScoreList(ReadSharedFile(path, kMaxListBytes));
}

int AddTopTenScore(const std::string& path, int64_t score, std::string_view name) {
  SharedFileLock lock(path);
  std::vector<ScoreEntry> list = ReadTopTen(path);
  int place = RankScore(list, score, name);
  WriteSharedFile(path, FormatScoreList(list));
  return place;
}

}  // namespace lintel
