/*
 * Turns code page 437 bytes into UTF-8 by looking up each byte's code point and encoding it in one
 * to three bytes.
 */
#include "platform/terminal/cp437.h"

namespace lintel {

std::string GlyphUtf8(uint8_t byte) {
  char32_t c = kCp437Glyphs[byte];
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes reach only to U+FFFF; U+2588 gives E2 96 88.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) out += GlyphUtf8(static_cast<uint8_t>(c));
  return out;
}

}  // namespace lintel
