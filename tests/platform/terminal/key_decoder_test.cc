#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/keys.h"

namespace lintel {
namespace {

// Feeds each chunk in turn, then says the terminal went quiet.
struct Decoded {
  std::vector<DosKey> keys;
  bool pendingBeforeFlush = false;
};

Decoded Decode(const std::vector<std::string>& chunks) {
  KeyDecoder decoder;
  Decoded out;
  for (const std::string& chunk : chunks) decoder.Feed(chunk);
  out.keys = decoder.Take();
  out.pendingBeforeFlush = decoder.Pending();
  decoder.Flush();
  for (DosKey& key : decoder.Take()) out.keys.push_back(key);
  return out;
}

TEST(KeyDecoderTest, TerminalSequencesBecomeDosKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<DosKey> keys;
    bool pending = false;
  };
  const Case cases[] = {
      {"xterm F3", {"\x1bOR"}, {kKeyF3}},
      {"vt220 F3", {"\x1b[13~"}, {kKeyF3}},
      {"linux F3", {"\x1b[[C"}, {kKeyF3}},
      {"xterm F4", {"\x1bOS"}, {kKeyF4}},
      {"vt220 F4", {"\x1b[14~"}, {kKeyF4}},
      {"linux F4", {"\x1b[[D"}, {kKeyF4}},
      {"F5", {"\x1b[15~"}, {kKeyF5}},
      {"linux F5", {"\x1b[[E"}, {kKeyF5}},
      {"F7 F8 F9 F10", {"\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, {kKeyF7, kKeyF8, kKeyF9, kKeyF10}},
      {"arrows", {"\x1b[A\x1b[B\x1b[D\x1b[C"}, {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}},
      {"application arrows", {"\x1bOA\x1bOB\x1bOD\x1bOC"}, {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}},
      {"modified arrows", {"\x1b[1;5A\x1b[1;2D"}, {kKeyUp, kKeyLeft}},
      {"Home forms", {"\x1b[H\x1bOH\x1b[1~\x1b[7~"}, {kKeyHome, kKeyHome, kKeyHome, kKeyHome}},
      {"Alt-X", {"\x1bx\x1bX"}, {kKeyAltX, kKeyAltX}},
      {"Alt-N", {"\x1bn\x1bN"}, {kKeyAltN, kKeyAltN}},
      {"bare Esc waits for quiet", {"\x1b"}, {kKeyEsc}, true},
      {"Esc before a sequence", {"\x1b\x1b[A"}, {kKeyEsc, kKeyUp}},
      {"Esc before Enter and Backspace", {"\x1b\r\x1b\x7f"}, {kKeyEsc, "\r", kKeyEsc, "\b"}},
      {"Esc then typed bracket", {"\x1b["}, {kKeyEsc, "["}, true},
      {"backspace, Enter, plain bytes", {"a\x7f\r\n\x08Z"}, {"a", "\b", "\r", "\r", "\b", "Z"}},
      {"split after ESC", {"\x1b", "OR"}, {kKeyF3}},
      {"split inside parameters", {"q\x1b[2", "0~w"}, {"q", kKeyF9, "w"}},
      {"split linux form", {"\x1b[", "[E"}, {kKeyF5}},
      {"leading zeros", {"\x1b[00013~"}, {kKeyF3}},
      {"number past 32 bits", {"\x1b[4294967309~"}, {}},
      {"number past 64 bits", {"\x1b[18446744073709551629~"}, {}},
      {"a hundred digits before 13", {"\x1b[" + std::string(100, '9') + "13~"}, {}},
      {"incomplete at the end", {"\x1b[1", "5"}, {kKeyEsc, "[", "1", "5"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded decoded = Decode(c.chunks);
    EXPECT_EQ(decoded.keys, c.keys);
    EXPECT_EQ(decoded.pendingBeforeFlush, c.pending);
  }
}

TEST(KeyDecoderTest, UnknownSequencesAreDroppedWhole) {
  KeyDecoder decoder;
  // F1 (two forms), F2, F6, PgUp, Shift-F3, Alt-A, an SGR mouse report and
  // F12 split over two reads, between typed letters; a sequence broken off
  // by Ctrl-C drops what came before it.
  decoder.Feed("\x1b[1\x03" "a\x1bOP\x1b[[A\x1bOQ\x1b[17~\x1b[5~\x1b[1;2Rb\x1b" "a\x1b[<0;3;4Mc\x1b[2");
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("4~d");
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(decoder.Take(), (std::vector<DosKey>{"\x03", "a", "b", "c", "d"}));
}

}  // namespace
}  // namespace lintel
