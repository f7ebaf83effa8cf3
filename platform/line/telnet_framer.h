// The first pass over the caller's raw telnet bytes: it frames commands and
// subnegotiations itself, so that libtelnet sees only data, IAC IAC and the
// option negotiations (IAC WILL/WONT/DO/DONT option). Pure: bytes in, bytes out.
#pragma once

#include <string>
#include <string_view>

namespace lintel {

// Every subnegotiation is dropped, streaming, without holding its bytes: the
// door agrees only options that have none, and libtelnet acts on some it never
// agreed (a compression start switches it to inflating the input). So a
// subnegotiation of any length never becomes data. An IAC inside one followed
// by anything but SE or IAC ends it, and that byte is read as the command byte
// of a fresh IAC sequence. Every other command (NOP, AYT, GA, ...) and IAC
// followed by a byte that is no command are dropped with their second byte.
class TelnetFramer {
 public:
  // The bytes of `raw` that libtelnet may see. A sequence cut by the end of
  // `raw` is carried into the next call; a negotiation is passed on whole.
  std::string Frame(std::string_view raw);

 private:
  enum class Step {
    kData,        // plain data
    kCommand,     // after IAC
    kOption,      // after IAC and a negotiation verb
    kSub,         // inside a subnegotiation
    kSubCommand,  // after IAC inside a subnegotiation
  };
  void Command(unsigned char byte, std::string& out);

  Step step_ = Step::kData;
  unsigned char verb_ = 0;  // WILL, WONT, DO or DONT while step_ is kOption
};

}  // namespace lintel
