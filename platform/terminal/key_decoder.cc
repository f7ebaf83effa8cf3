#include <algorithm>
#include <utility>

#include "platform/terminal/keys.h"

namespace lintel {
namespace {

constexpr char kEsc = '\x1b';

// Parameter and intermediate bytes of a control sequence, then its final byte.
bool IsParameter(char c) { return c >= 0x20 && c <= 0x3F; }
bool IsFinal(char c) { return c >= 0x40 && c <= 0x7E; }

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Cursor keys come as "ESC [ A" or, with Shift/Ctrl/Alt held, "ESC [ 1 ; 5 A";
// the PC keys taken here have no modified forms, so both are the plain key.
bool PlainOrModified(std::string_view params) {
  if (params.empty()) return true;
  return params.size() > 2 && params.starts_with("1;") && AllDigits(params.substr(2));
}

DosKey CursorKey(char final) {
  switch (final) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    case 'H': return kKeyHome;
    default: return {};
  }
}

// "ESC [ n ~": the number of the key on the vt220 keypad and function row.
DosKey TildeKey(std::string_view params) {
  if (params.empty() || !AllDigits(params)) return {};  // a modified key is another key
  // Capped as the screen's ANSI interpreter caps its numbers: no key is
  // numbered past it, and a run of digits cannot overflow into a key's number.
  int number = 0;
  for (char c : params) number = std::min(number * 10 + (c - '0'), 9999);
  switch (number) {
    case 1:
    case 7: return kKeyHome;
    case 13: return kKeyF3;
    case 14: return kKeyF4;
    case 15: return kKeyF5;
    case 18: return kKeyF7;
    case 19: return kKeyF8;
    case 20: return kKeyF9;
    case 21: return kKeyF10;
    default: return {};
  }
}

// "ESC [ params final" (xterm, linux console).
DosKey CsiKey(std::string_view params, char final) {
  if (final == '~') return TildeKey(params);
  return PlainOrModified(params) ? CursorKey(final) : DosKey{};
}

// "ESC O final" (xterm in application mode): cursor keys, Home, F1-F4.
DosKey Ss3Key(std::string_view params, char final) {
  if (!params.empty()) return {};
  switch (final) {
    case 'R': return kKeyF3;
    case 'S': return kKeyF4;
    default: return CursorKey(final);
  }
}

// "ESC [ [ letter": the linux console's F1-F5.
DosKey LinuxFunctionKey(std::string_view params, char final) {
  if (!params.empty()) return {};
  switch (final) {
    case 'C': return kKeyF3;
    case 'D': return kKeyF4;
    case 'E': return kKeyF5;
    default: return {};
  }
}

// Looks at the escape sequence at the start of `in` (in[0] is ESC). Returns
// its length, 0 while it is still incomplete. `key` stays empty for a
// sequence that stands for no DOS key; such a sequence is dropped whole.
size_t MatchEscape(std::string_view in, DosKey& key) {
  if (in.size() < 2) return 0;
  char second = in[1];
  if (static_cast<unsigned char>(second) < 0x20 || second == 0x7F) {
    // Another ESC, Enter, Backspace...: no sequence starts so; the ESC was
    // the Esc key, pressed just before.
    key = kKeyEsc;
    return 1;
  }
  if (second == 'x' || second == 'X') {
    key = kKeyAltX;  // Alt held: the terminal sends ESC before the letter
    return 2;
  }
  if (second == 'n' || second == 'N') {
    key = kKeyAltN;
    return 2;
  }
  if (second != '[' && second != 'O') return 2;  // Alt with a key the door has no use for
  bool linuxForm = second == '[' && in.size() > 2 && in[2] == '[';
  size_t start = linuxForm ? 3 : 2;
  size_t end = start;
  while (end < in.size() && IsParameter(in[end])) ++end;
  if (end == in.size()) return 0;
  if (!IsFinal(in[end])) return end;  // broken off by a control byte
  std::string_view params = in.substr(start, end - start);
  char final = in[end];
  if (linuxForm) {
    key = LinuxFunctionKey(params, final);
  } else if (second == 'O') {
    key = Ss3Key(params, final);
  } else {
    key = CsiKey(params, final);
  }
  return end + 1;
}

DosKey SingleByteKey(char c) {
  if (c == 127) return DosKey(1, '\b');  // the PC keyboard's backspace is 8
  if (c == '\n') return DosKey(1, '\r');  // Enter, whichever line end the terminal sends
  return DosKey(1, c);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  buffer_.append(bytes);
  Decode(false);
}

std::vector<DosKey> KeyDecoder::Take() { return std::exchange(keys_, {}); }

void KeyDecoder::Flush() { Decode(true); }

void KeyDecoder::Decode(bool flush) {
  size_t done = 0;
  while (done < buffer_.size()) {
    std::string_view rest = std::string_view(buffer_).substr(done);
    if (rest[0] != kEsc) {
      keys_.push_back(SingleByteKey(rest[0]));
      ++done;
      continue;
    }
    DosKey key;
    size_t length = MatchEscape(rest, key);
    if (length == 0) {
      if (!flush) break;
      // The terminal went quiet mid-sequence: Esc was pressed and the rest typed.
      key = kKeyEsc;
      length = 1;
    }
    if (!key.empty()) keys_.push_back(key);
    done += length;
  }
  buffer_.erase(0, done);
}

}  // namespace lintel
