#include "platform/screen/console_protocol.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace lintel {

namespace {

constexpr size_t kHeader = 5;
// A frame is the largest message; nothing sound comes near this.
constexpr uint32_t kLongestMessage = 64 * 1024;
constexpr size_t kFrameCells = ScreenModel::kRows * ScreenModel::kColumns;
constexpr size_t kFrameSize = kFrameCells * 2 + 4;

bool KnownType(char type) {
  for (char known : {'H', 'A', 'R', 'L', 'F', 'K', 'S', 'E', 'X'}) {
    if (type == known) return true;
  }
  return false;
}

// Listing fields are tab-separated; a tab or line break of a caller's name
// must not split it.
std::string Field(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool Number(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string EncodeMessage(ConsoleMessageType type, std::string_view payload) {
  std::string out(1, static_cast<char>(type));
  const uint32_t length = static_cast<uint32_t>(payload.size());
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((length >> shift) & 0xFF);
  out.append(payload);
  return out;
}

bool ConsoleMessageReader::Next(ConsoleMessage& message) {
  if (broken_ || buffer_.size() < kHeader) return false;
  uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<uint8_t>(buffer_[1 + i])) << (8 * i);
  if (!KnownType(buffer_[0]) || length > kLongestMessage) {
    broken_ = true;
    return false;
  }
  if (buffer_.size() < kHeader + length) return false;
  message.type = static_cast<ConsoleMessageType>(buffer_[0]);
  message.payload = buffer_.substr(kHeader, length);
  buffer_.erase(0, kHeader + length);
  return true;
}

std::string HelloMessage(const ConsoleHello& hello) {
  std::string payload;
  payload += static_cast<char>(hello.version);
  payload += hello.attach ? 'a' : 'l';
  payload += hello.terminal;
  return EncodeMessage(ConsoleMessageType::Hello, payload);
}

bool ReadHello(std::string_view payload, ConsoleHello& hello) {
  if (payload.size() < 2 || (payload[1] != 'a' && payload[1] != 'l')) return false;
  hello.version = static_cast<uint8_t>(payload[0]);
  hello.attach = payload[1] == 'a';
  hello.terminal = Field(std::string(payload.substr(2)));
  return true;
}

std::string FrameMessage(const ScreenModel& screen, int bells) {
  std::string payload;
  payload.reserve(kFrameSize);
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    for (int c = 1; c <= ScreenModel::kColumns; ++c) {
      const Cell cell = screen.At(r, c);
      payload += static_cast<char>(cell.ch);
      payload += static_cast<char>(cell.attr);
    }
  }
  payload += static_cast<char>(screen.row());
  payload += static_cast<char>(screen.column());
  payload += static_cast<char>(screen.cursorVisible() ? 1 : 0);
  payload += static_cast<char>(std::min(bells, 255));
  return EncodeMessage(ConsoleMessageType::Frame, payload);
}

bool ReadFrame(std::string_view payload, ScreenModel& screen, int& bells) {
  if (payload.size() != kFrameSize) return false;
  const int row = static_cast<uint8_t>(payload[kFrameCells * 2]);
  const int column = static_cast<uint8_t>(payload[kFrameCells * 2 + 1]);
  if (row < 1 || row > ScreenModel::kRows || column < 1 || column > ScreenModel::kColumns) return false;
  size_t at = 0;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    for (int c = 1; c <= ScreenModel::kColumns; ++c, at += 2) {
      screen.Put(r, c, static_cast<uint8_t>(payload[at]), static_cast<uint8_t>(payload[at + 1]));
    }
  }
  screen.Locate(row, column);
  screen.SetCursorVisible(payload[kFrameCells * 2 + 2] != 0);
  bells = static_cast<uint8_t>(payload[kFrameCells * 2 + 3]);
  return true;
}

std::string ListingMessage(const CallListing& listing) {
  const std::string fields[] = {std::to_string(listing.node),         Field(listing.caller),
                                Field(listing.format),                Field(listing.line),
                                std::to_string(listing.minutesLeft),  std::to_string(listing.minutesInDoor),
                                Field(listing.watchedFrom)};
  std::string payload;
  for (const std::string& field : fields) payload += (payload.empty() ? "" : "\t") + field;
  return EncodeMessage(ConsoleMessageType::Listing, payload);
}

bool ReadListing(std::string_view payload, CallListing& listing) {
  std::vector<std::string_view> fields = Split(payload, '\t');
  if (fields.size() != 7) return false;
  listing.caller = fields[1];
  listing.format = fields[2];
  listing.line = fields[3];
  listing.watchedFrom = fields[6];
  return Number(fields[0], listing.node) && Number(fields[4], listing.minutesLeft) &&
         Number(fields[5], listing.minutesInDoor);
}

}  // namespace lintel
