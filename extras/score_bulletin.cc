/*
 * Lays the shared score list out as a text file with colour markup and shows that file.
 * WriteScoreBulletin reads the list and writes the bulletin under one lock; ShowScoreBulletin only
 * displays what was written, so the writing comes first.
 */
#include "lintel/extras/score_bulletin.h"

#include <cstdint>
#include <string>

#include "lintel/console/text_file_display.h"
#include "lintel/extras/top_ten.h"
#include "platform/basics/shared_file.h"

namespace lintel {

namespace {

constexpr size_t kWidth = 48;  // place 3, gap 2, name 30, gap 2, score 11
constexpr size_t kIndent = (80 - kWidth) / 2;
// Must stay at 80 or below, or the unsigned subtraction that centres the title would wrap.
constexpr size_t kMaxTitleLength = 76;
constexpr char kSingleLine = '\xC4';  // code page 437's horizontal line
constexpr const char* kLineEnd = "\r\n";

std::string RightAligned(std::string text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string LeftAligned(std::string text, size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

}  // namespace

std::string ScoreBulletinText(const std::vector<ScoreEntry>& list, std::string_view title) {
  const std::string safeTitle = SafeBulletinText(title, kMaxTitleLength);
  const std::string indent(kIndent, ' ');
  // The braces are markup and take no cell, so they are not counted: a title of 16 characters gets
  // (80 - 16) / 2 = 32 blanks.
  const std::string titleIndent((80 - safeTitle.size()) / 2, ' ');
  std::string text = titleIndent + "{" + safeTitle + "{" + kLineEnd;
  text += indent + std::string(kWidth, kSingleLine) + kLineEnd;
  if (list.empty()) text += indent + "No scores yet." + kLineEnd;
  int place = 0;
  for (const ScoreEntry& entry : list) {
    // The @ pair stays outside the padding so that the width of 3 covers visible cells only, " 1."
    // as well as "10.".
    text += indent + "@" + RightAligned(std::to_string(++place) + ".", 3) + "@  " +
            LeftAligned(entry.name, kMaxScoreNameLength) + "  " +
            RightAligned(std::to_string(entry.score), 11) + kLineEnd;
  }
  return text;
}

void WriteScoreBulletin(const std::string& listPath, const std::string& bulletinPath,
                        std::string_view title) {
  // AddTopTenScore locks the same path, so no new score can slip in between reading the list and
  // writing its bulletin.
  SharedFileLock lock(listPath);
  WriteSharedFile(bulletinPath, ScoreBulletinText(ReadTopTen(listPath), title));
}

void ShowScoreBulletin(const std::string& bulletinPath) {
  std::string path = bulletinPath;
  int16_t pauseAtEnd = 1;
  ShowTextFile(path, pauseAtEnd);
}

}  // namespace lintel
