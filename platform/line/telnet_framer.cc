#include "platform/line/telnet_framer.h"

#include <libtelnet.h>

namespace lintel {

std::string TelnetFramer::Frame(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (char c : raw) {
    auto byte = static_cast<unsigned char>(c);
    switch (step_) {
      case Step::kData:
        if (byte == TELNET_IAC) {
          step_ = Step::kCommand;
        } else {
          out += c;
        }
        break;
      case Step::kCommand:
        Command(byte, out);
        break;
      case Step::kOption:
        out += static_cast<char>(TELNET_IAC);
        out += static_cast<char>(verb_);
        out += c;
        step_ = Step::kData;
        break;
      case Step::kSub:
        if (byte == TELNET_IAC) step_ = Step::kSubCommand;
        break;
      case Step::kSubCommand:
        if (byte == TELNET_SE) {
          step_ = Step::kData;
        } else if (byte == TELNET_IAC) {
          step_ = Step::kSub;  // an escaped 255 in the dropped body
        } else {
          Command(byte, out);  // the subnegotiation was cut short
        }
        break;
    }
  }
  return out;
}

void TelnetFramer::Command(unsigned char byte, std::string& out) {
  step_ = Step::kData;
  switch (byte) {
    case TELNET_IAC:
      out += static_cast<char>(TELNET_IAC);
      out += static_cast<char>(TELNET_IAC);
      break;
    case TELNET_WILL:
    case TELNET_WONT:
    case TELNET_DO:
    case TELNET_DONT:
      verb_ = byte;
      step_ = Step::kOption;
      break;
    case TELNET_SB:
      step_ = Step::kSub;
      break;
    default:
      // The line answers no two-byte command, and a byte that is no command
      // is dropped with its IAC rather than read as a key.
      break;
  }
}

}  // namespace lintel
