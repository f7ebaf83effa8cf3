// DOS key codes, and the decoding of a terminal's byte sequences into them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lintel {

// One key: a single byte, or byte 0 followed by the scan code.
using DosKey = std::string;

inline const DosKey kKeyF3{'\0', 61};
inline const DosKey kKeyF4{'\0', 62};
inline const DosKey kKeyF5{'\0', 63};
inline const DosKey kKeyF7{'\0', 65};
inline const DosKey kKeyF8{'\0', 66};
inline const DosKey kKeyF9{'\0', 67};
inline const DosKey kKeyF10{'\0', 68};
inline const DosKey kKeyAltX{'\0', 45};
inline const DosKey kKeyAltN{'\0', 49};
inline const DosKey kKeyUp{'\0', 72};
inline const DosKey kKeyDown{'\0', 80};
inline const DosKey kKeyLeft{'\0', 75};
inline const DosKey kKeyRight{'\0', 77};
inline const DosKey kKeyHome{'\0', 71};
inline const DosKey kKeyEsc{'\x1b'};

// Turns terminal input (xterm and linux console forms) into DOS keys. A lone
// ESC stays pending until more bytes come or the caller says the terminal has
// gone quiet (Flush), which tells a bare Esc from the start of a sequence.
class KeyDecoder {
 public:
  void Feed(std::string_view bytes);
  // Keys decoded so far.
  std::vector<DosKey> Take();
  // True while an incomplete escape sequence waits for more bytes.
  bool Pending() const { return !buffer_.empty(); }
  // The terminal sent nothing more: what is pending is taken as typed.
  void Flush();

 private:
  void Decode(bool flush);
  std::string buffer_;
  std::vector<DosKey> keys_;
};

}  // namespace lintel
