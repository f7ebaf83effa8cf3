#include "platform/line/charset_line.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <strings.h>

#include "platform/terminal/cp437.h"

namespace lintel {

namespace {

// The line the console's questions are about: the one most recently made.
CharsetLine* installed = nullptr;

bool AboveAscii(unsigned char byte) { return byte >= 0x80; }

const std::string& UpperGlyph(unsigned char byte) {
  static const std::array<std::string, 128> glyphs = [] {
    std::array<std::string, 128> table;
    for (int b = 128; b < 256; ++b) table[b - 128] = GlyphUtf8(static_cast<uint8_t>(b));
    return table;
  }();
  return glyphs[byte - 128];
}

// Only the glyphs of bytes 128 to 255 are taken: the glyphs of control
// codes (a note for CR, an arrow for ESC) and of 127 must never become keys.
int UpperByteFor(char32_t codePoint) {
  for (int b = 128; b < 256; ++b) {
    if (kCp437Glyphs[b] == codePoint) return b;
  }
  return -1;
}

// The length of the UTF-8 character a lead byte starts; 0 for a byte that
// starts none (a continuation byte, C0, C1, F5 to FF).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code point of a whole sequence, or -1 for an overlong form, a
// surrogate or a value beyond Unicode.
long DecodeSequence(const std::string& bytes) {
  static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  long value = byte(0) & (0x7F >> bytes.size());
  for (size_t i = 1; i < bytes.size(); ++i) value = (value << 6) | (byte(i) & 0x3F);
  if (value < kSmallest[bytes.size()] || value > 0x10FFFF) return -1;
  if (value >= 0xD800 && value <= 0xDFFF) return -1;
  return value;
}

}  // namespace

CallerCharset CharsetFromEnvironment() {
  const char* setting = std::getenv("LINTEL_CHARSET");
  if (setting == nullptr) return CallerCharset::Cp437;
  if (strcasecmp(setting, "utf-8") == 0 || strcasecmp(setting, "utf8") == 0) {
    return CallerCharset::Utf8;
  }
  if (strcasecmp(setting, "auto") == 0) return CallerCharset::Auto;
  return CallerCharset::Cp437;
}

CharsetLine::CharsetLine(SerialLine& inner, CallerCharset charset)
    : inner_(inner),
      utf8_(charset == CallerCharset::Utf8),
      decided_(charset != CallerCharset::Auto) {
  installed = this;
}

CharsetLine::~CharsetLine() {
  if (installed == this) installed = nullptr;
}

void CharsetLine::Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity, int32_t rate,
                       int16_t flowControl) {
  partial_.clear();
  ready_.clear();
  inner_.Open(port, irq, dataBits, parity, rate, flowControl);
}

void CharsetLine::Close() { inner_.Close(); }

bool CharsetLine::Send(std::string_view bytes) {
  if (!utf8_ || std::none_of(bytes.begin(), bytes.end(), [](char c) { return AboveAscii(c); })) {
    return inner_.Send(bytes);
  }
  std::string converted;
  converted.reserve(bytes.size() * 3);
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (AboveAscii(byte)) {
      converted += UpperGlyph(byte);
    } else {
      converted += c;
    }
  }
  return inner_.Send(converted);
}

bool CharsetLine::HasInput() {
  if (!utf8_) return inner_.HasInput();
  while (ready_.empty() && inner_.HasInput()) {
    int byte = inner_.ReadByte();
    if (byte < 0) break;
    Take(static_cast<unsigned char>(byte));
  }
  return !ready_.empty();
}

bool CharsetLine::HasBufferedInput() const {
  return !ready_.empty() || inner_.HasBufferedInput();
}

int CharsetLine::ReadByte() {
  if (!utf8_) return inner_.ReadByte();
  if (!HasInput()) return -1;
  int byte = ready_.front();
  ready_.pop_front();
  return byte;
}

void CharsetLine::FlushInput() {
  partial_.clear();
  ready_.clear();
  inner_.FlushInput();
}

bool CharsetLine::CarrierPresent() { return inner_.CarrierPresent(); }

int CharsetLine::InputFd() const { return inner_.InputFd(); }

bool CharsetLine::Reopenable() const { return inner_.Reopenable(); }

std::string CharsetLine::Description() const { return inner_.Description(); }

void CharsetLine::Decide(bool utf8) {
  decided_ = true;
  utf8_ = utf8;
}

void CharsetLine::Take(unsigned char byte) {
  if (!partial_.empty()) {
    if ((byte & 0xC0) == 0x80) {
      partial_ += static_cast<char>(byte);
      if (partial_.size() == partialLength_) Complete();
      return;
    }
    // The character broke off: what came of it is dropped, this byte counts.
    partial_.clear();
  }
  if (!AboveAscii(byte)) {
    ready_.push_back(byte);
    return;
  }
  partialLength_ = SequenceLength(byte);
  if (partialLength_ != 0) partial_ = static_cast<char>(byte);
}

void CharsetLine::Complete() {
  long codePoint = DecodeSequence(partial_);
  partial_.clear();
  int byte = codePoint < 0 ? -1 : UpperByteFor(static_cast<char32_t>(codePoint));
  if (byte >= 0) ready_.push_back(static_cast<unsigned char>(byte));
}

bool CallerCharsetUndecided() { return installed != nullptr && !installed->decided(); }

void DecideCallerCharset(bool utf8) {
  if (installed != nullptr) installed->Decide(utf8);
}

bool CallerGetsUtf8() { return installed != nullptr && installed->utf8(); }

}  // namespace lintel
