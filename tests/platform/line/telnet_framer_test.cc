/*
 * Feeds raw caller bytes to a TelnetFramer and compares what comes out with the bytes that may go
 * on to libtelnet. Each case runs once for every way of cutting it into two reads, then again one
 * byte per read, and the output must be the same each time. That holds only if the framer carries
 * an unfinished command or subnegotiation from one Frame call to the next, so a run uses one
 * framer throughout and the next run starts with a new one.
 */
#include "platform/line/telnet_framer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/telnet_bytes.h"

namespace lintel {
namespace {

// What libtelnet sees of `raw` when the framer gets it in two reads, cut at `split`.
std::string FramedInTwo(const std::string& raw, size_t split) {
  TelnetFramer framer;
  // A split of 0 or of the full length makes one of the two reads empty, which must change
  // nothing.
  std::string framed = framer.Frame(std::string_view(raw).substr(0, split));
  return framed + framer.Frame(std::string_view(raw).substr(split));
}

// An attempt to tell the line to inflate, and the kin of every abuse that has
// reached the door as keys, next to the bytes that must still pass.
TEST(TelnetFramerTest, PassesOnlyDataIacIacAndNegotiationsWhereverTheReadsSplit) {
  // Built by count because a "\0" literal would end at its first character and add nothing.
  const std::string nul(1, '\0');
  const std::string longTerminalType = IAC + SB + TTYPE + std::string(20000, '\0') +
                                       "3SBLEAK\r1\ry" + std::string(5000, 'f') + IAC + SE;
  struct Case {
    const char* name;
    std::string raw;
    std::string framed;
  };
  // In the 4 ENTER case, IAC A aborts the subnegotiation and goes as a pair, IAC 4 goes as
  // another, and only the CR is left. In the IAC IAC SE case the doubled IAC is an escaped 255, so
  // the SE after it is content; x is dropped too, and the next IAC SE ends it, leaving y.
  const Case cases[] = {
      {"plain data", "ab\r\n\r" + nul + "\x7f\x80\xfe", "ab\r\n\r" + nul + "\x7f\x80\xfe"},
      {"aborted environment leaves no byte", IAC + SB + NEW_ENVIRON + nul + IAC + "A" + IAC + "B", ""},
      {"aborted environment before 4 ENTER", IAC + SB + NEW_ENVIRON + nul + IAC + "A" + IAC + "4\r", "\r"},
      {"aborted with IAC and a letter", IAC + SB + TTYPE + "ab" + IAC + "x" + "yz", "yz"},
      {"IAC and bytes below the commands", "a" + IAC + "\x41" + "b" + IAC + nul + "c" + IAC + "\xef" + "d", "abcd"},
      {"two-byte commands",
       "a" + IAC + NOP + IAC + DM + IAC + BRK + IAC + IP + IAC + AO + IAC + AYT + IAC + EC + IAC + EL +
           IAC + GA + IAC + SE + "b",
       "ab"},
      {"WILL inside a subnegotiation is a negotiation", IAC + SB + TTYPE + "x" + IAC + WILL + ECHO + "k",
       IAC + WILL + ECHO + "k"},
      {"aborted by a command", IAC + SB + TTYPE + "x" + IAC + NOP + "k", "k"},
      {"SB inside a subnegotiation starts another", IAC + SB + TTYPE + "x" + IAC + SB + NAWS + "y" + IAC + SE + "k", "k"},
      {"20,000 NULs of terminal type", longTerminalType + "ok", "ok"},
      {"compression start, then keys", IAC + SB + COMPRESS2 + IAC + SE + "1\r", "1\r"},
      {"subnegotiation never ended", "a" + IAC + SB + TTYPE + "bcd" + IAC + IAC, "a"},
      {"IAC IAC outside a subnegotiation", "a" + IAC + IAC + "b", "a" + IAC + IAC + "b"},
      {"IAC IAC inside a subnegotiation", IAC + SB + TTYPE + nul + "a" + IAC + IAC + "b" + IAC + SE + "c", "c"},
      {"IAC IAC SE does not end a subnegotiation", IAC + SB + TTYPE + IAC + IAC + SE + "x" + IAC + SE + "y", "y"},
      {"IAC as the option of a subnegotiation", IAC + SB + IAC + SE + "x", "x"},
      {"negotiations pass whole",
       "a" + IAC + DO + ECHO + IAC + WILL + BINARY + "b" + IAC + DONT + SGA + IAC + WONT + NAWS,
       "a" + IAC + DO + ECHO + IAC + WILL + BINARY + "b" + IAC + DONT + SGA + IAC + WONT + NAWS},
      {"a negotiation's option byte is never a command", IAC + DO + IAC + "x" + IAC + WILL + SB + "y",
       IAC + DO + IAC + "x" + IAC + WILL + SB + "y"},
      {"negotiation after a subnegotiation", IAC + SB + NAWS + nul + "P" + IAC + SE + IAC + WILL + NAWS,
       IAC + WILL + NAWS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t split = 0; split <= c.raw.size(); ++split) {
      std::string framed = FramedInTwo(c.raw, split);
      // Compares the plain strings and formats them only on a failure, as the terminal type case
      // alone has over 25,000 splits.
      if (framed != c.framed) {
        ADD_FAILURE() << "split at " << split << ": " << Visible(framed) << " not " << Visible(c.framed);
        // One failing split is enough; its neighbours would mostly repeat the message.
        break;
      }
    }
    TelnetFramer byBytes;
    std::string framed;
    // The view covers only the loop variable, so it is valid just for this call.
    for (char byte : c.raw) framed += byBytes.Frame(std::string_view(&byte, 1));
    EXPECT_EQ(Visible(c.framed), Visible(framed)) << "one byte per read";
  }
}

}  // namespace
}  // namespace lintel
