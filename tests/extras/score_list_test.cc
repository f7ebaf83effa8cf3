/*
 * Checks the score list as plain data, with no file or screen involved. RankScore puts a score
 * into a list already in order, SafeScoreName cleans the name, and ParseScoreList and
 * FormatScoreList turn text into a list and back. They share one set of rules: the best score
 * first, the earlier entry first on a tie, at most ten entries, and names without line ends,
 * control or markup characters.
 */
#include "lintel/extras/score_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/score_entry_print.h"

namespace lintel {
namespace {

// Scores fall by 10 from top and names count up from P1: Numbered(10, 100) runs from 100 for P1 to
// 10 for P10.
std::vector<ScoreEntry> Numbered(int count, int64_t top) {
  std::vector<ScoreEntry> list;
  for (int i = 0; i < count; ++i) list.push_back({top - i * 10, "P" + std::to_string(i + 1)});
  return list;
}

struct RankCase {
  const char* name;
  std::vector<ScoreEntry> before;
  int64_t score;
  std::string who;
  // Counts from 1; 0 means the score did not get in, and the list must then be unchanged.
  int place;
  std::vector<ScoreEntry> after;
};

TEST(ScoreListTest, RanksBestFirstWithTiesKeepingTheEarlierEntryFirst) {
  std::vector<ScoreEntry> full = Numbered(10, 100);  // 100, 90, ... 10
  // Nine entries, 100 to 20, are what remains of the full list once its 10 is dropped; the new
  // score makes them ten again.
  std::vector<ScoreEntry> fullWithNewTop = Numbered(9, 100);
  fullWithNewTop.insert(fullWithNewTop.begin(), {500, "Top"});
  std::vector<ScoreEntry> fullWithNewLast = Numbered(9, 100);
  // 15 beats the dropped 10 but not the 20 of P9, so it takes place 10.
  fullWithNewLast.push_back({15, "Last"});
  const RankCase cases[] = {
      {"the first score", {}, 7, "Ann", 1, {{7, "Ann"}}},
      {"a better score goes above", {{7, "Ann"}}, 8, "Bob", 1, {{8, "Bob"}, {7, "Ann"}}},
      {"a worse score goes below", {{7, "Ann"}}, 6, "Bob", 2, {{7, "Ann"}, {6, "Bob"}}},
      {"a tie goes below the earlier entry", {{7, "Ann"}, {5, "Cy"}}, 7, "Bob", 2,
       {{7, "Ann"}, {7, "Bob"}, {5, "Cy"}}},
      {"negative scores rank too", {{-1, "Ann"}}, -5, "Bob", 2, {{-1, "Ann"}, {-5, "Bob"}}},
      {"a full list drops its last for a new best", full, 500, "Top", 1, fullWithNewTop},
      {"a full list takes a score above its last", full, 15, "Last", 10, fullWithNewLast},
      {"a tie with the last of a full list stays out", full, 10, "Tie", 0, full},
      {"a score below a full list stays out", full, 1, "Low", 0, full},
      {"the name is made safe", {}, 3, " @Sysop@\r\n", 1, {{3, "Sysop"}}},
      {"a name with nothing safe in it", {}, 3, "{}\x1b", 1, {{3, "Anonymous"}}},
  };
  for (const RankCase& c : cases) {
    SCOPED_TRACE(c.name);
    // RankScore changes the list it is given, and the case is const, so it works on a copy.
    std::vector<ScoreEntry> list = c.before;
    EXPECT_EQ(RankScore(list, c.score, c.who), c.place);
    EXPECT_EQ(list, c.after);
  }
}

TEST(ScoreListTest, NamesLoseWhatWouldBreakTheFileOrTheBulletin) {
  // The literal with a NUL is given its length, 9, which is its 8 characters and the NUL that ends
  // it; both NULs must go. It is split after \x7f because the d that follows would be read as a
  // hex digit. In the last cut, 30 characters would be 29 letters and a blank, so the blank goes
  // too and 29 remain.
  const struct {
    const char* name;
    std::string given;
    std::string kept;
  } cases[] = {
      {"plain", "Joe Bloggs", "Joe Bloggs"},
      {"line ends", "Joe\r\nBloggs\n", "JoeBloggs"},
      {"an escape sequence loses its ESC", "a\x1b[2Jb", "a[2Jb"},
      {"tab, NUL, DEL and byte 14", std::string("a\tb\0c\x7f" "d\x0e", 9), "abcd"},
      {"every markup character", "@a^b|c~d`e{f}g", "abcdefg"},
      {"blanks trimmed", "   Ann   ", "Ann"},
      {"code page 437 letters stay", "J\x94rg \x8e", "J\x94rg \x8e"},
      {"cut to 30", std::string(40, 'x'), std::string(30, 'x')},
      {"a cut does not end in a blank", std::string(29, 'x') + "  yyy", std::string(29, 'x')},
      {"nothing safe", "@@^^\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SafeScoreName(c.given), c.kept);
  }
}

TEST(ScoreListTest, ReadingSkipsGarbledLinesAndKeepsTheBestTenInFileOrder) {
  // A line must start with its number, a minus sign allowed, then a blank and a name. The garbled
  // ones break this by a leading blank, a plus sign, a letter against the number, a missing name
  // or a number too big for 64 bits. "12 @@" is skipped because no name is left after cleaning,
  // whereas RankScore would enter it as Anonymous.
  const struct {
    const char* name;
    std::string text;
    std::vector<ScoreEntry> list;
  } cases[] = {
      {"empty", "", {}},
      {"one entry, no last line end", "42 Ann Smith", {{42, "Ann Smith"}}},
      {"CR LF line ends", "42 Ann\r\n7 Bob\r\n", {{42, "Ann"}, {7, "Bob"}}},
      {"negative", "-3 Ann\n", {{-3, "Ann"}}},
      {"garbled lines skipped",
       "abc\n12\n 12 Lead\n12x Joe\n+12 Plus\n12 \n12 @@\n"
       "99999999999999999999999 Huge\n\n\x1b[2J\n5 Good\n",
       {{5, "Good"}}},
      {"the name made safe as it is read", "9 ^Ann^\n", {{9, "Ann"}}},
      {"out of order: sorted, ties in the file's order", "1 A\n5 B\n3 C\n5 D\n",
       {{5, "B"}, {5, "D"}, {3, "C"}, {1, "A"}}},
      {"more than ten: the best ten",
       "1 a\n2 b\n3 c\n4 d\n5 e\n6 f\n7 g\n8 h\n9 i\n10 j\n11 k\n12 l\n",
       {{12, "l"}, {11, "k"}, {10, "j"}, {9, "i"}, {8, "h"}, {7, "g"}, {6, "f"}, {5, "e"},
        {4, "d"}, {3, "c"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseScoreList(c.text), c.list);
  }
}

TEST(ScoreListTest, WritesOneLinePerEntryThatReadsBackTheSame) {
  // The entries are already in ranked order, which the way back needs, because ParseScoreList
  // sorts what it reads.
  const std::vector<ScoreEntry> list = {{1200, "Ann Smith"}, {0, "Bob"}, {-4, "J\x94rg"}};
  const std::string text = FormatScoreList(list);
  EXPECT_EQ(text, "1200 Ann Smith\n0 Bob\n-4 J\x94rg\n");
  EXPECT_EQ(ParseScoreList(text), list);
  // An empty list gives empty text, without a lone line end.
  EXPECT_EQ(FormatScoreList({}), "");
}

}  // namespace
}  // namespace lintel
