/*
 * Feeds bytes one at a time to the filter that tells a caller's keys from the escape sequences a
 * terminal sends. The filter's progress is kept in a CallerEscape that its user owns, so KeysOf
 * can go on in the middle of a sequence when it is given the same state again.
 */
#include "lintel/console/caller_escapes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_platform.h"

namespace lintel {
namespace {

using namespace std::string_literals;

// The bytes an input takes of what the caller sent, fed one at a time.
std::string KeysOf(const std::string& sent, CallerEscape& state) {
  std::string keys;
  for (char byte : sent) {
    // Where char is signed, 0xe9 would be negative without the cast.
    if (CallerKeyOutsideEscape(state, static_cast<unsigned char>(byte))) keys += byte;
  }
  return keys;
}

TEST(CallerEscapesTest, SequencesAreDroppedWholeAndOtherKeysKept) {
  // A byte that cannot belong to a sequence ends it and is kept, as ENTER is. Literals are split
  // after an escape where the next character would be read as another hex digit.
  struct {
    const char* name;
    std::string sent;
    std::string keys;
  } cases[] = {
      {"arrows", "a\x1b[A\x1b[B\x1b[C\x1b[Db", "ab"},
      {"arrows in application mode", "a\x1bOA\x1bODb", "ab"},
      {"F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS1", "1"},
      {"F5 to F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~2", "2"},
      {"the Linux console's F1 to F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[Ex", "x"},
      {"Home, End, PgUp, PgDn, Insert, Delete",
       "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[3~\x1bOH\x1bOFz", "z"},
      {"with modifiers", "\x1b[1;5A\x1b[15;2~\x1bO2Pq", "q"},
      {"F6 to F10 in a row", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", ""},
      {"a lone ESC is dropped alone", "\x1bx\x1b" "1", "x1"},
      {"two ESCs, then a sequence", "\x1b\x1b[Ay", "y"},
      {"ENTER inside a sequence ends it and counts", "\x1b[1\r", "\r"},
      {"so does backspace", "ab\x1b[\x7f", "ab\x7f"},
      {"an ESC inside a sequence starts a new one", "\x1b[1\x1b[Aw", "w"},
      {"a byte above 126 inside a sequence is taken", "\x1bO\xe9", "\xe9"},
      {"no sequence", "MY FILE.ZIP\r", "MY FILE.ZIP\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CallerEscape state = CallerEscape::None;
    EXPECT_EQ(FakePlatformTest::Visible(KeysOf(c.sent, state)), FakePlatformTest::Visible(c.keys));
    EXPECT_EQ(state, CallerEscape::None);
  }
}

TEST(CallerEscapesTest, ASequenceSplitAnywhereIsStillDroppedWhole) {
  const std::string sent = "a\x1b[15~b\x1bOPc\x1b[[Ed";
  // Both ends are included, so one of the two parts is empty at split 0 and at the full length.
  for (size_t split = 0; split <= sent.size(); ++split) {
    SCOPED_TRACE(split);
    CallerEscape state = CallerEscape::None;
    std::string keys = KeysOf(sent.substr(0, split), state);
    keys += KeysOf(sent.substr(split), state);
    EXPECT_EQ(keys, "abcd");
  }
}

}  // namespace
}  // namespace lintel
