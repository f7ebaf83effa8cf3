/*
 * Drives a charset layer over a fake serial line in both directions. Bytes given to Send are
 * compared with what the fake recorded, and bytes typed into the fake are read back through
 * HasInput and ReadByte. Sending turns one code page 437 byte into a UTF-8 sequence, while reading
 * has to gather a sequence that may arrive in pieces. The last tests cover state outside a single
 * line: whether the caller gets UTF-8, and the environment setting that picks the charset.
 */
#include "platform/line/charset_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace lintel {
namespace {

// The fake line, open, behind a charset layer.
struct WrappedLine {
  explicit WrappedLine(CallerCharset charset) : line(fake, charset) { line.Open(1, 0, 8, 0, 0, 2); }
  // Declared before line because members are built in declaration order and line's constructor
  // takes this object. It also outlives line on destruction.
  FakeSerialLine fake;
  CharsetLine line;

  // Everything the layer has for the door now.
  std::string Read() {
    std::string bytes;
    while (line.HasInput()) bytes += static_cast<char>(line.ReadByte());
    return bytes;
  }
};

std::string AllBytes(int first, int last) {
  std::string bytes;
  // The counter is an int so that a last value of 255 can be passed and end the loop; a char could
  // not count past it. Byte 0 is kept, as a std::string holds it like any other.
  for (int b = first; b <= last; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(CharsetLineTest, SendsUpperBytesAsTheirGlyphs) {
  struct {
    const char* name;
    CallerCharset charset;
    std::string sent, received;
  } cases[] = {
      {"code page 437 passes every byte", CallerCharset::Cp437, AllBytes(0, 255), AllBytes(0, 255)},
      {"auto sends code page 437 until decided", CallerCharset::Auto, "\xC9\xCD\xBB", "\xC9\xCD\xBB"},
      {"frame with its colour", CallerCharset::Utf8, "\x1b[1;37;40m\xC9\xCD\xBB\r\n",
       "\x1b[1;37;40m╔═╗\r\n"},
      {"shading and blocks", CallerCharset::Utf8, "\xB0\xB1\xB2\xDB\xDC\xDF", "░▒▓█▄▀"},
      {"letters and the last byte", CallerCharset::Utf8, "\x82\xE1\xFF", "éß\xC2\xA0"},
      {"control bytes and DEL unchanged", CallerCharset::Utf8, AllBytes(0, 127), AllBytes(0, 127)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WrappedLine w(c.charset);
    EXPECT_TRUE(w.line.Send(c.sent));
    EXPECT_EQ(w.fake.sent, c.received);
  }
}

TEST(CharsetLineTest, EveryUpperByteComesBackAsTyped) {
  WrappedLine sender(CallerCharset::Utf8);
  sender.line.Send(AllBytes(128, 255));
  WrappedLine typist(CallerCharset::Utf8);
  // The sender's output becomes the typist's input, so the 128 sequences must each shrink back to
  // the byte they came from. Two glyphs mapped alike would fail here.
  typist.fake.Type(sender.fake.sent);
  EXPECT_EQ(typist.Read(), AllBytes(128, 255));
}

TEST(CharsetLineTest, TypedUtf8IsOneCharacterOrNone) {
  struct {
    const char* name;
    std::vector<std::string> chunks;  // each read by the door before the next arrives
    std::string read;
  } cases[] = {
      {"a letter", {"A\xC3\xA9" "B"}, "A\x82" "B"},
      {"split across reads", {"\xC3", "\xA9"}, "\x82"},
      {"three bytes in three reads", {"\xE2", "\x94", "\x80"}, "\xC4"},
      {"outside code page 437", {"A€B"}, "AB"},
      {"four bytes outside", {"\xF0\x9F\x98", "\x80" "x"}, "x"},
      {"glyphs of CR, ESC, backspace and DEL are no keys", {"♪←◘⌂"}, ""},
      {"overlong slash", {"\xC0\xAF\xE0\x80\xAF"}, ""},
      {"surrogate", {"\xED\xA0\x80"}, ""},
      {"stray bytes", {"\x80" "A\xFF"}, "A"},
      {"a character broken off keeps the next key", {"\xC3" "A\xE2\x94\r"}, "A\r"},
      {"escape sequences pass", {"\x1b[12;40R"}, "\x1b[12;40R"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WrappedLine w(CallerCharset::Utf8);
    std::string read;
    for (const std::string& chunk : c.chunks) {
      w.fake.Type(chunk);
      // Reading after each chunk makes the layer meet an unfinished character. For E2, 94, 80 the
      // first two reads add nothing and the third adds C4.
      read += w.Read();
    }
    EXPECT_EQ(read, c.read);
  }
}

TEST(CharsetLineTest, CodePage437InputPassesUnchanged) {
  WrappedLine w(CallerCharset::Cp437);
  w.fake.Type("\xC3\xA9\x80\xFF");
  EXPECT_EQ(w.Read(), "\xC3\xA9\x80\xFF");
}

TEST(CharsetLineTest, FlushDropsAHalfTypedCharacter) {
  WrappedLine w(CallerCharset::Utf8);
  w.fake.Type("\xC3");
  EXPECT_FALSE(w.line.HasInput());
  w.line.FlushInput();
  // With C3 flushed, A9 is a stray byte and is dropped. Had C3 survived, the pair would have read
  // as 82 before the A.
  w.fake.Type("\xA9" "A");
  EXPECT_EQ(w.Read(), "A");
}

TEST(CharsetLineTest, LostCarrierStillFailsTheSend) {
  WrappedLine w(CallerCharset::Utf8);
  w.fake.carrier = false;
  EXPECT_FALSE(w.line.Send("\xC9"));
  EXPECT_FALSE(w.line.CarrierPresent());
}

TEST(CharsetLineTest, TheConsoleDecidesAnAutoLine) {
  EXPECT_FALSE(CallerCharsetUndecided());
  EXPECT_FALSE(CallerGetsUtf8());
  {
    // The inner block ends this line's life before the loop below makes others, so the decision
    // taken here must not carry over to them.
    WrappedLine w(CallerCharset::Auto);
    EXPECT_TRUE(CallerCharsetUndecided());
    EXPECT_FALSE(CallerGetsUtf8());
    DecideCallerCharset(true);
    EXPECT_FALSE(CallerCharsetUndecided());
    EXPECT_TRUE(CallerGetsUtf8());
    w.line.Send("\xDB");
    EXPECT_EQ(w.fake.sent, "█");
  }
  for (CallerCharset charset : {CallerCharset::Cp437, CallerCharset::Utf8}) {
    WrappedLine w(charset);
    EXPECT_FALSE(CallerCharsetUndecided());
    EXPECT_EQ(CallerGetsUtf8(), charset == CallerCharset::Utf8);
  }
  // The loop ended on a UTF-8 line, so this shows that its answer goes away with it.
  EXPECT_FALSE(CallerGetsUtf8());
}

TEST(CharsetLineTest, ChosenByTheEnvironment) {
  struct {
    std::optional<std::string> setting;
    CallerCharset charset;
  } cases[] = {{std::nullopt, CallerCharset::Cp437}, {"cp437", CallerCharset::Cp437},
               {"utf-8", CallerCharset::Utf8},      {"UTF-8", CallerCharset::Utf8},
               {"utf8", CallerCharset::Utf8},       {"auto", CallerCharset::Auto},
               {"latin1", CallerCharset::Cp437},    {"", CallerCharset::Cp437}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting.value_or("unset"));
    // An unset variable and one set to an empty text are separate cases, which is why the setting
    // is optional.
    if (c.setting) {
      setenv("LINTEL_CHARSET", c.setting->c_str(), 1);
    } else {
      unsetenv("LINTEL_CHARSET");
    }
    EXPECT_EQ(CharsetFromEnvironment(), c.charset);
  }
  unsetenv("LINTEL_CHARSET");
}

}  // namespace
}  // namespace lintel
