#include "e2e/caller_bytes.h"

#include <cstdio>
#include <cstdlib>

namespace e2e {

namespace {

constexpr char kEsc = '\x1b';

// One control sequence: ESC "[", parameter bytes, one final byte.
struct Sequence {
  std::string_view parameters;
  char final = 0;
  size_t end = 0;  // index just past the sequence
};

// The sequence starting at bytes[at] (an ESC). An ESC not followed by "[" is
// taken alone; a sequence cut off by the end of the bytes runs to the end.
Sequence ReadSequence(std::string_view bytes, size_t at) {
  if (at + 1 >= bytes.size() || bytes[at + 1] != '[') return {{}, 0, at + 1};
  size_t i = at + 2;
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x3f) ++i;
  if (i == bytes.size()) return {bytes.substr(at + 2), 0, i};
  return {bytes.substr(at + 2, i - at - 2), bytes[i], i + 1};
}

}  // namespace

std::string Visible(std::string_view bytes, std::vector<size_t>* origin) {
  std::string text;
  if (origin != nullptr) origin->clear();
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] == kEsc) {
      i = ReadSequence(bytes, i).end;
      continue;
    }
    text += bytes[i];
    if (origin != nullptr) origin->push_back(i);
    ++i;
  }
  return text;
}

std::vector<PlacedText> PlaceTexts(std::string_view bytes) {
  std::vector<PlacedText> placed;
  int row = 0;
  int column = 0;
  std::string colour;
  bool open = false;  // the last placed text still grows
  for (size_t i = 0; i < bytes.size();) {
    char c = bytes[i];
    if (c == kEsc) {
      Sequence s = ReadSequence(bytes, i);
      if (s.final == 'f' || s.final == 'H') {
        // ESC [ row ; column f
        std::string parameters(s.parameters);
        char* rest = nullptr;
        row = static_cast<int>(std::strtol(parameters.c_str(), &rest, 10));
        column = *rest == ';' ? static_cast<int>(std::strtol(rest + 1, nullptr, 10)) : 1;
      } else if (s.final == 'm') {
        colour = s.parameters;
      }
      open = false;
      i = s.end;
      continue;
    }
    if (c == '\r') {
      column = 1;
      open = false;
    } else if (c == '\n') {
      ++row;
      open = false;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      open = false;
    } else {
      if (!open) placed.push_back({row, column, colour, {}});
      placed.back().text += c;
      ++column;
      open = true;
    }
    ++i;
  }
  return placed;
}

const PlacedText* FindPlaced(const std::vector<PlacedText>& placed, std::string_view text) {
  for (const PlacedText& p : placed) {
    if (p.text.find(text) != std::string::npos) return &p;
  }
  return nullptr;
}

std::string Printable(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    if (c == kEsc) {
      out += "\\e";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\f') {
      out += "\\f";
    } else if (u < 0x20 || u >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace e2e
