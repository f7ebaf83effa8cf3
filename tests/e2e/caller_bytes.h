// Reading what the caller's terminal received: the text without its escape
// sequences, the texts placed by cursor positions with their colours, whether
// a piece is in it (or in a screen), and a printable form of raw bytes for
// failure messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The bytes with every ESC "[" ... sequence removed. When origin is given it
// receives, for each byte kept, its index in bytes.
std::string Visible(std::string_view bytes, std::vector<size_t>* origin = nullptr);

// A run of text as an ANSI terminal would put it: where its first character
// lands (1-based; 0 before any position was sent) and the parameters of the
// colour sequence in force, e.g. "1;35;40" for ESC "[1;35;40m".
struct PlacedText {
  int row = 0;
  int column = 0;
  std::string colour;
  std::string text;
};

// Splits the bytes at every escape sequence and line control, following
// ESC "[r;cf" positions and line ends the way the terminal moves its cursor.
std::vector<PlacedText> PlaceTexts(std::string_view bytes);

// The first placed text that holds text, or nullptr.
const PlacedText* FindPlaced(const std::vector<PlacedText>& placed, std::string_view text);

inline bool Has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Bytes with control and non-ASCII bytes written as \e, \r, \n, \f or \xNN.
std::string Printable(std::string_view bytes);

}  // namespace e2e
