// Callers on UTF-8 terminals: LINTEL_CHARSET=utf-8 sends the door's code
// page 437 as UTF-8 and takes a typed UTF-8 letter as one character; auto
// asks an ANSI terminal which it is; unset keeps the bytes as they were.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"
#include "platform/terminal/cp437.h"

namespace e2e {
namespace {

constexpr std::string_view kMenuPrompt = "Enter The Number Of Your Choice? ";
constexpr std::string_view kUtf8Probe = "\r\xC3\xA9\x1b[6n";  // CR, "é" in UTF-8, position request
constexpr std::string_view kProbeErased = "\r  \r";

// LINTEL_CHARSET as the door started in this scope sees it.
class CharsetSetting {
 public:
  explicit CharsetSetting(std::optional<std::string> value) {
    if (value) {
      setenv("LINTEL_CHARSET", value->c_str(), 1);
    } else {
      unsetenv("LINTEL_CHARSET");
    }
  }
  ~CharsetSetting() { unsetenv("LINTEL_CHARSET"); }
};

// Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates).
bool ValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    unsigned char lead = at(i);
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                  : lead >= 0xF0 && lead <= 0xF4  ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((at(i + k) & 0xC0) != 0x80) return false;
    }
    if ((lead == 0xE0 && at(i + 1) < 0xA0) || (lead == 0xED && at(i + 1) >= 0xA0) ||
        (lead == 0xF0 && at(i + 1) < 0x90) || (lead == 0xF4 && at(i + 1) >= 0x90)) {
      return false;
    }
    i += length;
  }
  return true;
}

// The code page 437 bytes with every byte from 128 up as its glyph's UTF-8.
std::string UpperAsUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    out += byte < 0x80 ? std::string(1, c) : lintel::GlyphUtf8(byte);
  }
  return out;
}

void ExpectUtf8Banner(std::string_view bytes) {
  EXPECT_TRUE(ValidUtf8(bytes)) << Printable(bytes);
  for (const char* glyph : {"╔═", "═╗", "║", "╚═", "═╝", "▒▒", "█", "▀", "▄", "┌──┐", "┴"}) {
    SCOPED_TRACE(glyph);
    EXPECT_TRUE(Has(bytes, glyph)) << Printable(bytes);
  }
  EXPECT_TRUE(Has(Visible(bytes), "Ver 4.0"));
}

void ExpectCp437Banner(std::string_view bytes) {
  EXPECT_TRUE(Has(bytes, "\xC9\xCD\xCD")) << Printable(bytes);  // ╔══
  EXPECT_TRUE(Has(bytes, "\xB1\xB1")) << Printable(bytes);      // ▒▒
  EXPECT_FALSE(ValidUtf8(bytes));
}

// What a caller on an ANSI terminal receives up to the first menu prompt.
std::string BannerBytes(std::optional<std::string> charset) {
  CharsetSetting setting(charset);
  DoorDirectory door;
  MakeRemoteCall(door);
  DoorRun run(door, {"reelix.cfg"});
  EXPECT_TRUE(run.MeetProbe(true));
  EXPECT_TRUE(run.Await(kMenuPrompt));
  const size_t end = run.mark();
  run.Type("4");
  EXPECT_TRUE(run.Await("Thank you for using Reelix"));
  EXPECT_TRUE(run.ExitsWith(0));
  return run.received().substr(0, end);
}

TEST(CharsetE2e, UnsetKeepsTheCodePage437Bytes) {
  const std::string unset = BannerBytes(std::nullopt);
  ExpectCp437Banner(unset);
  EXPECT_FALSE(Has(unset, kUtf8Probe));
  EXPECT_EQ(BannerBytes("cp437"), unset);
}

TEST(CharsetE2e, Utf8CallerGetsTheBannerAsUtf8) {
  const std::string cp437 = BannerBytes(std::nullopt);
  const std::string utf8 = BannerBytes("utf-8");
  ExpectUtf8Banner(utf8);
  // Byte for byte the same screen: positions, colours and centring unchanged.
  EXPECT_EQ(utf8, UpperAsUtf8(cp437));
}

TEST(CharsetE2e, Utf8LetterAtTheFileNamePromptIsOneDroppedCharacter) {
  CharsetSetting setting("utf-8");
  DoorDirectory door;
  MakeRemoteCall(door);
  RecordBatchArguments(door);
  DoorRun run(door, {"reelix.cfg"});
  ASSERT_TRUE(run.MeetProbe(true));
  ASSERT_TRUE(run.Await(kMenuPrompt));
  run.Type("3");
  ASSERT_TRUE(run.Await("To The BBS For Download? >"));
  // Eleven letters, "é" split across two reads, "€" (outside code page 437),
  // then the twelfth letter, which ends the name only if neither counted.
  run.Type("ABCDEFGHIJK\xC3");
  ASSERT_TRUE(run.Await("ABCDEFGHIJK"));
  // Give the door time to take the first byte alone before the second comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(run.AwaitKeyWait());
  run.Type("\xA9");
  run.Type("€L");
  ASSERT_TRUE(run.Await("Enter Volume Number of File? >"));
  EXPECT_TRUE(Has(Visible(run.segment()), "L")) << Printable(run.segment());
  EXPECT_TRUE(ValidUtf8(run.segment())) << Printable(run.segment());
  run.Type("12\r");
  ASSERT_TRUE(run.Await("Is This Correct? Y/N >"));
  EXPECT_TRUE(Has(Visible(run.segment()), "Your File is ABCDEFGHIJKL and the Volume # is  12"))
      << Printable(run.segment());
  run.Type("Y");
  ASSERT_TRUE(run.Await("Thank you for using Reelix", 15000));
  ASSERT_TRUE(run.ExitsWith(0));
  EXPECT_EQ(door.Read(kBatchArguments), "ABCDEFGHIJKL\nARCHIVE\n12\n");
}

TEST(CharsetE2e, AutoAsksAnAnsiTerminalWhichItIs) {
  struct {
    const char* name;
    const char* reply;  // to the second probe; nullptr for none
    bool utf8;
  } cases[] = {{"UTF-8 terminal", "\x1b[1;2R", true},
               {"single-byte terminal", "\x1b[1;3R", false},
               {"no reply", nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CharsetSetting setting("auto");
    DoorDirectory door;
    MakeRemoteCall(door);
    DoorRun run(door, {"reelix.cfg"});
    ASSERT_TRUE(run.MeetProbe(true));
    ASSERT_TRUE(run.AwaitBytes(kUtf8Probe));
    if (c.reply != nullptr) run.Type(c.reply);
    ASSERT_TRUE(run.AwaitBytes(kProbeErased));
    ASSERT_TRUE(run.Await(kMenuPrompt));
    if (c.utf8) {
      ExpectUtf8Banner(run.segment());
    } else {
      ExpectCp437Banner(run.segment());
    }
    // No part of the reply was taken as a menu choice: the door waits.
    ASSERT_TRUE(run.AwaitKeyWait());
    run.Type("4");
    ASSERT_TRUE(run.Await("Thank you for using Reelix"));
    EXPECT_FALSE(Has(Visible(run.segment()), kMenuPrompt)) << Printable(run.segment());
    EXPECT_TRUE(run.ExitsWith(0));
  }
}

TEST(CharsetE2e, AutoOnAPlainTerminalAsksNothingMore) {
  CharsetSetting setting("auto");
  DoorDirectory door;
  MakeRemoteCall(door);
  DoorRun run(door, {"reelix.cfg"});
  ASSERT_TRUE(run.MeetProbe(false));
  ASSERT_TRUE(run.Await(kMenuPrompt));
  EXPECT_FALSE(Has(run.received(), kUtf8Probe));
  EXPECT_TRUE(Has(run.segment(), "\xC9\xCD\xCD")) << Printable(run.segment());
  run.Type("4");
  EXPECT_TRUE(run.ExitsWith(0));
}

}  // namespace
}  // namespace e2e
