/*
 * Drives a TelnetLine from both sides: caller bytes are typed into an inner serial line, the
 * door's share is read back through HasInput and ReadByte, and the answers are whatever the inner
 * line was given to send. Open sends the option offers, so a test that looks at answers takes
 * those away first. Option states, a CR awaiting its partner and half-read commands outlast a
 * single read, which is why table cases build a new pair of lines each time. The last test
 * replaces the fake with a source that never runs dry, to show that calls still return.
 */
#include "platform/line/telnet_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "support/telnet_bytes.h"

namespace lintel {
namespace {

// WILL offers something the door's side would do, DO asks it of the caller, so binary appears once
// for each direction. The order counts, since the offers are compared byte for byte.
const std::string kOffers = IAC + WILL + ECHO + IAC + WILL + SGA + IAC + WILL + BINARY + IAC + DO + BINARY;

// Types each chunk as its own read and collects what the door reads.
std::string Read(FakeSerialLine& inner, TelnetLine& line, const std::vector<std::string>& chunks) {
  std::string got;
  for (const auto& chunk : chunks) {
    // The line is drained before the next chunk is typed, so two chunks can't merge into one read
    // and hide a fault at the cut.
    inner.Type(chunk);
    while (line.HasInput()) got += static_cast<char>(line.ReadByte());
  }
  return got;
}

// A telnet line over the fake, opened, its offers taken.
class TelnetLineTest : public ::testing::Test {
 protected:
  TelnetLineTest() {
    line.Open(1, 0, 8, 0, 0, 2);
    // Taking the offers here leaves later TakeSent calls with only what the test itself caused.
    offers = inner.TakeSent();
  }

  // Must stay declared before the line, which is built over it and has to be destroyed first.
  FakeSerialLine inner;
  TelnetLine line{inner};
  std::string offers;
};

TEST_F(TelnetLineTest, DoorReadsOnlyTheCallersDataWhereverTheReadsSplit) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::string door;
  };
  // CR LF and CR NUL each give a single CR, even when the second byte opens the next read.
  // "\r\r\n\r\n" is a lone CR and two CR LF pairs, so three CRs are expected. An LF or NUL with no
  // CR before it is ordinary data. Literals such as "a\xff" "b" are written in two pieces because
  // the hex escape would otherwise take in the b.
  const Case cases[] = {
      {"plain text", {"AB"}, "AB"},
      {"command between keys", {"A" + IAC + NOP + "C" + IAC + AYT}, "AC"},
      {"command split after IAC", {"A" + IAC, NOP + "C"}, "AC"},
      {"window size between keys", {"AB" + IAC + NOP + "C" + IAC + SB + NAWS + std::string("\0P\0\x18", 4) + IAC + SE + "D"}, "ABCD"},
      {"subnegotiation split three ways",
       {"X" + IAC + SB + NAWS + std::string(1, '\0'), std::string("P\0", 2), "\x18" + IAC, SE + "Y"},
       "XY"},
      {"IAC IAC inside a subnegotiation", {IAC + SB + TTYPE + "\0a" + IAC + IAC + "b" + IAC, SE + "Z"}, "Z"},
      {"negotiation split", {IAC + DO, ECHO + "k"}, "k"},
      {"IAC IAC is 255", {"a" + IAC + IAC + "b"}, "a\xff" "b"},
      {"IAC IAC split", {"a" + IAC, IAC + "b"}, "a\xff" "b"},
      {"CR LF is one ENTER", {"x\r\ny"}, "x\ry"},
      {"CR NUL is one ENTER", {std::string("x\r\0y", 4)}, "x\ry"},
      {"CR LF split", {"x\r", "\ny"}, "x\ry"},
      {"CR NUL split", {"x\r", std::string("\0y", 2)}, "x\ry"},
      {"lone CR", {"x\ry"}, "x\ry"},
      {"two ENTERs", {"\r\r\n\r\n"}, "\r\r\r"},
      {"LF alone stays", {"x\ny"}, "x\ny"},
      {"NUL alone stays", {std::string("x\0y", 3)}, std::string("x\0y", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerialLine fresh;
    TelnetLine telnet(fresh);
    telnet.Open(1, 0, 8, 0, 0, 2);
    EXPECT_EQ(Visible(c.door), Visible(Read(fresh, telnet, c.chunks)));
    // With everything read, ReadByte reports -1 rather than a byte value, so an empty line can't
    // be mistaken for data.
    EXPECT_EQ(-1, telnet.ReadByte());
  }
}

TEST_F(TelnetLineTest, OffersEchoSuppressGoAheadAndBinaryOnce) {
  EXPECT_EQ(Visible(kOffers), Visible(offers));
  // A port reset closes and reopens the line; the connection and its options stay.
  line.Close();
  line.Open(1, 0, 8, 0, 0, 2);
  EXPECT_EQ("", Visible(inner.TakeSent()));
  // The inner line still sees each call: the fixture's open and this one make two, with one close
  // between them. Only the offers are held back.
  EXPECT_EQ(2, inner.opens);
  EXPECT_EQ(1, inner.closes);
}

TEST_F(TelnetLineTest, AgreesToItsOptionsRefusesOthersAndAnswersNothingTwice) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::string answers;
  };
  // An answer is due only when an option's state changes or a new request is refused. The offers
  // are already out, so DO ECHO just accepts one and stays silent. After DONT ECHO, a first DO
  // ECHO turns echo on and is answered WILL ECHO; the second finds it on and gets nothing.
  // Refusals are remembered for each option and direction: WILL TTYPE gets DONT and DO TTYPE gets
  // WONT, once each, in whatever order they are repeated.
  const Case cases[] = {
      {"caller accepts every offer", {IAC + DO + ECHO + IAC + DO + SGA + IAC + DO + BINARY + IAC + WILL + BINARY}, ""},
      {"accepts again after agreeing", {IAC + DO + ECHO, IAC + DO + ECHO + IAC + WILL + BINARY + IAC + WILL + BINARY}, ""},
      {"declined echo asked for later", {IAC + DONT + ECHO, IAC + DO + ECHO, IAC + DO + ECHO}, IAC + WILL + ECHO},
      {"declined SGA asked for later", {IAC + DONT + SGA + IAC + DO + SGA + IAC + DO + SGA}, IAC + WILL + SGA},
      {"declined binary asked for later", {IAC + DONT + BINARY + IAC + DO + BINARY}, IAC + WILL + BINARY},
      {"declined caller binary offered later", {IAC + WONT + BINARY + IAC + WILL + BINARY + IAC + WILL + BINARY}, IAC + DO + BINARY},
      {"echo switched off is acknowledged once", {IAC + DO + ECHO + IAC + DONT + ECHO, IAC + DONT + ECHO}, IAC + WONT + ECHO},
      {"caller echo refused", {IAC + WILL + ECHO}, IAC + DONT + ECHO},
      {"caller SGA refused", {IAC + WILL + SGA}, IAC + DONT + SGA},
      {"DO window size refused", {IAC + DO + NAWS}, IAC + WONT + NAWS},
      {"WILL window size refused", {IAC + WILL + NAWS}, IAC + DONT + NAWS},
      {"DO terminal type refused", {IAC + DO + TTYPE}, IAC + WONT + TTYPE},
      {"WILL terminal type refused", {IAC + WILL + TTYPE}, IAC + DONT + TTYPE},
      {"repeated WILL refused once", {IAC + WILL + NAWS + IAC + WILL + NAWS, IAC + WILL + NAWS}, IAC + DONT + NAWS},
      {"repeated DO refused once", {IAC + DO + LINEMODE, IAC + DO + LINEMODE + IAC + DO + LINEMODE}, IAC + WONT + LINEMODE},
      {"repeated caller echo refused once", {IAC + WILL + ECHO, IAC + WILL + ECHO}, IAC + DONT + ECHO},
      {"WILL and DO of one option each refused once",
       {IAC + WILL + TTYPE + IAC + DO + TTYPE, IAC + DO + TTYPE + IAC + WILL + TTYPE},
       IAC + DONT + TTYPE + IAC + WONT + TTYPE},
      {"refusal acknowledged silently", {IAC + WONT + NAWS + IAC + DONT + NAWS}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerialLine fresh;
    TelnetLine telnet(fresh);
    telnet.Open(1, 0, 8, 0, 0, 2);
    // Drops the offers made by Open, which would otherwise be counted as answers.
    fresh.TakeSent();
    // Reading is what makes the line work through the negotiations; none of their bytes may come
    // out as data.
    EXPECT_EQ("", Visible(Read(fresh, telnet, c.chunks)));
    EXPECT_EQ(Visible(c.answers), Visible(fresh.TakeSent()));
  }
}

TEST_F(TelnetLineTest, DataByte255IsSentDoubledAndEveryOtherByteAsIs) {
  std::string all, expected;
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
    expected += static_cast<char>(b);
  }
  // 255 is the last value the loop adds, so one more at the end is its double: 256 bytes go in and
  // 257 come out. CR gets no NUL or LF added.
  expected += '\xff';
  EXPECT_TRUE(line.Send(all));
  EXPECT_EQ(Visible(expected), Visible(inner.TakeSent()));
  EXPECT_TRUE(line.Send("\xff\xff"));
  EXPECT_EQ(Visible(IAC + IAC + IAC + IAC), Visible(inner.TakeSent()));
}

TEST_F(TelnetLineTest, LostCarrierPassesThrough) {
  EXPECT_TRUE(line.CarrierPresent());
  inner.carrier = false;
  EXPECT_FALSE(line.CarrierPresent());
  EXPECT_FALSE(line.Send("a\xff" "b"));
  // Even with nothing to write, Send reports the missing carrier.
  EXPECT_FALSE(line.Send(""));
}

TEST_F(TelnetLineTest, FlushDropsDataButKeepsCommandsWhole) {
  // Data, a complete negotiation and a subnegotiation cut off before its IAC SE, all waiting at
  // once when the flush comes.
  inner.Type("AB" + IAC + WILL + NAWS + "C" + IAC + SB + NAWS + std::string("\0P", 2));
  line.FlushInput();
  EXPECT_FALSE(line.HasInput());
  // The flush parses what it discards: A, B and C vanish, yet WILL NAWS still gets its refusal.
  // Throwing the bytes away unread would leave the caller without an answer and the parser out of
  // step.
  EXPECT_EQ(Visible(IAC + DONT + NAWS), Visible(inner.TakeSent()));
  // The rest of the cut subnegotiation is still read as its tail.
  EXPECT_EQ("D", Read(inner, line, {std::string("\0\x18", 2) + IAC + SE + "D"}));
}

// Input that once reached the door as keys, through the whole line: what the
// door reads and what the line answers, the reads cut at every byte.
TEST_F(TelnetLineTest, ProtocolBytesNeverReachTheDoorWhereverTheReadsSplit) {
  const std::string nul(1, '\0');
  struct Case {
    const char* name;
    std::string raw;
    std::string door;
    std::string answers;
  };
  // In the case around dropped commands, DO NAWS is answered WONT and WILL TTYPE is answered DONT,
  // in that order; NOP, the window size and IAC 0x41 leave nothing, so the door reads only the a.
  const Case cases[] = {
      {"aborted environment", IAC + SB + NEW_ENVIRON + nul + IAC + "A" + IAC + "B", "", ""},
      {"aborted environment at the menu", IAC + SB + NEW_ENVIRON + nul + IAC + "A" + IAC + "4\r", "\r", ""},
      {"compression start, then keys", IAC + SB + COMPRESS2 + IAC + SE + "1\r\n" + "y", "1\ry", ""},
      {"negotiation that aborts a subnegotiation is answered",
       IAC + SB + TTYPE + "x" + IAC + WILL + NAWS + "k", "k", IAC + DONT + NAWS},
      {"negotiations around dropped commands",
       IAC + DO + NAWS + IAC + NOP + "a" + IAC + SB + NAWS + nul + "P" + IAC + SE + IAC + WILL + TTYPE + IAC + "\x41",
       "a", IAC + WONT + NAWS + IAC + DONT + TTYPE},
      {"IAC IAC inside and outside a subnegotiation",
       "a" + IAC + IAC + IAC + SB + TTYPE + IAC + IAC + IAC + SE + "b", "a\xff" "b", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t split = 0; split <= c.raw.size(); ++split) {
      // A new line for each split, because a refusal remembered from the previous one would
      // silence the answer expected here.
      FakeSerialLine fresh;
      TelnetLine telnet(fresh);
      telnet.Open(1, 0, 8, 0, 0, 2);
      fresh.TakeSent();
      std::string door = Read(fresh, telnet, {c.raw.substr(0, split), c.raw.substr(split)});
      std::string answers = fresh.TakeSent();
      if (door != c.door || answers != c.answers) {
        ADD_FAILURE() << "split at " << split << ": door read " << Visible(door) << " not "
                      << Visible(c.door) << ", line answered " << Visible(answers) << " not "
                      << Visible(c.answers);
        break;
      }
    }
  }
}

// Unasked, the compression start once switched the parser to inflating: keys
// were lost and a flood of deflated bytes kept the door busy.
TEST_F(TelnetLineTest, CompressionStartLeavesAMegabyteOfInputAsTheCallersData) {
  // The fixed seed gives the same bytes and the same cuts on every run, so a failure can be
  // repeated.
  std::mt19937 random(7);
  std::string data, raw = IAC + SB + COMPRESS2 + IAC + SE;
  while (data.size() < (1 << 20)) {
    auto byte = static_cast<char>(random());
    if (byte == '\r') continue;  // kept out so that no CR pairs with what follows
    data += byte;
    raw += byte;
    // A data byte of 255 is doubled on the wire but stays single in what the door should read.
    if (byte == '\xff') raw += byte;
  }
  raw += "1\r";
  std::vector<std::string> chunks;
  for (size_t at = 0; at < raw.size();) {
    // Reads of 1 to 9000 bytes, so cuts also fall between the two halves of a doubled 255. The
    // last substr stops at the end of the string by itself.
    size_t size = 1 + random() % 9000;
    chunks.push_back(raw.substr(at, size));
    at += size;
  }
  std::string door = Read(inner, line, chunks);
  // The 2 is for the "1\r" added after the random data.
  EXPECT_EQ(data.size() + 2, door.size());
  // Compared inside EXPECT_TRUE so that a failure doesn't print two megabyte-long strings.
  EXPECT_TRUE(door == data + "1\r") << "the door read other bytes than the caller's data";
  EXPECT_EQ("", Visible(inner.TakeSent()));
}

// A caller whose line never runs dry: the same bytes for ever.
class EndlessLine : public SerialLine {
 public:
  // The pattern must not be empty, as ReadByte takes the position modulo its length.
  explicit EndlessLine(std::string pattern) : pattern_(std::move(pattern)) {}
  void Open(int16_t, int16_t, int16_t, int16_t, int32_t, int16_t) override {}
  void Close() override {}
  bool Send(std::string_view) override { return true; }
  bool HasInput() override { return true; }
  bool HasBufferedInput() const override { return true; }
  // The cast keeps 0xff at 255; as a signed char it would become -1, which means no byte.
  int ReadByte() override { return static_cast<unsigned char>(pattern_[next_++ % pattern_.size()]); }
  // Only counts: input goes on afterwards, so a caller that flushed and then waited for silence
  // would never return.
  void FlushInput() override { ++flushes; }
  bool CarrierPresent() override { return true; }
  int InputFd() const override { return -1; }
  bool Reopenable() const override { return false; }
  int flushes = 0;

 private:
  std::string pattern_;
  size_t next_ = 0;
};

// A flood of commands, or of anything, never keeps the door inside a look at
// the line or a flush: each returns after a bounded number of passes.
TEST(TelnetFloodTest, ALookAndAFlushReturnWhateverTheCallerKeepsSending) {
  // IAC NOP yields no data however often it is read, so a look that went on until it found a key
  // or an empty line would never end.
  EndlessLine commands(IAC + NOP);
  TelnetLine overCommands(commands);
  EXPECT_FALSE(overCommands.HasInput()) << "only commands so far: nothing for the door";
  overCommands.FlushInput();
  // Once its own passes are used up, the flush hands the remainder to the inner line, exactly
  // once.
  EXPECT_EQ(commands.flushes, 1) << "the rest dropped as it stands";

  // The opposite flood: a key is found at once, but a flush that read until nothing was left would
  // never finish.
  EndlessLine data("x");
  TelnetLine overData(data);
  EXPECT_TRUE(overData.HasInput());
  overData.FlushInput();
  EXPECT_EQ(data.flushes, 1);
}

}  // namespace
}  // namespace lintel
