// The messages between a call and a sysop console attached to it, over the
// call's console socket. Each is a type byte, a 4-byte little-endian length
// and that many bytes. The console speaks first: a Hello with the protocol's
// version, what it wants (to attach, or the call's listing) and its terminal.
// The call answers Accepted, Refused (why) or Listing, then sends Frames
// (the 25 rows with the status rows, the cursor, bells) and, to ask the
// console to run the sysop's shell, ShellStart; the console sends Keys (as
// the PC keyboard gives them) and ShellEnd. CallEnded is the call's last
// word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/screen_model.h"

namespace lintel {

inline constexpr uint8_t kConsoleProtocolVersion = 1;

enum class ConsoleMessageType : char {
  Hello = 'H',
  Accepted = 'A',
  Refused = 'R',
  Listing = 'L',
  Frame = 'F',
  Key = 'K',
  ShellStart = 'S',
  ShellEnd = 'E',
  CallEnded = 'X',
};

struct ConsoleMessage {
  ConsoleMessageType type;
  std::string payload;
};

std::string EncodeMessage(ConsoleMessageType type, std::string_view payload = {});

// Cuts the byte stream into messages.
class ConsoleMessageReader {
 public:
  void Feed(std::string_view bytes) { buffer_.append(bytes); }
  // The next whole message; false when none is complete yet, or when the
  // stream is broken (an unknown type, a length past any message's).
  bool Next(ConsoleMessage& message);
  bool Broken() const { return broken_; }

 private:
  std::string buffer_;
  bool broken_ = false;
};

struct ConsoleHello {
  uint8_t version = kConsoleProtocolVersion;
  bool attach = true;      // false: only the call's listing is wanted
  std::string terminal;    // the console's terminal, named to a second console
};
std::string HelloMessage(const ConsoleHello& hello);
// False when the payload is no hello of any version.
bool ReadHello(std::string_view payload, ConsoleHello& hello);

// The screen as the console draws it, and the bells to sound.
std::string FrameMessage(const ScreenModel& screen, int bells);
// False when the payload is not a whole frame.
bool ReadFrame(std::string_view payload, ScreenModel& screen, int& bells);

// One call as the node list shows it.
struct CallListing {
  int node = 0;  // 0: the call names none
  std::string caller;
  std::string format;  // the drop file's
  std::string line;    // serial, stdio, socket, telnet or plain
  int minutesLeft = 0;
  int minutesInDoor = 0;
  std::string watchedFrom;  // the attached console's terminal; empty when unwatched
};
std::string ListingMessage(const CallListing& listing);
bool ReadListing(std::string_view payload, CallListing& listing);

}  // namespace lintel
