/*
 * Reads and writes fields in records held as byte strings. The integer functions share two helpers
 * that work on unsigned values, lowest byte first, and cast to the signed type outside them. The
 * bounds are checked before a byte is touched.
 */
#include "dropfiles/binary_fields.h"

#include "platform/basics/run_time_error.h"

namespace lintel {

namespace {

void CheckField(size_t recordSize, size_t offset, size_t width) {
  // Testing offset first keeps the subtraction from wrapping, as offset + width could. In a record
  // of 10, offset 8 takes width 2 but not 3.
  if (offset > recordSize || width > recordSize - offset) RaiseRunTimeError(kIllegalFunctionCall);
}

uint32_t GetUnsigned(std::string_view record, size_t offset, size_t width) {
  CheckField(record.size(), offset, width);
  uint32_t value = 0;
  // Runs from the highest byte down: 34 12 in hex gives 12, then 1234.
  for (size_t i = width; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(record[offset + i]);
  return value;
}

void PutUnsigned(std::string& record, size_t offset, size_t width, uint32_t value) {
  CheckField(record.size(), offset, width);
  for (size_t i = 0; i < width; ++i, value >>= 8) {
    record[offset + i] = static_cast<char>(value & 0xFF);
  }
}

}  // namespace

// The casts between signed and unsigned widths are modular (two's complement).
int16_t GetInt16(std::string_view record, size_t offset) {
  return static_cast<int16_t>(GetUnsigned(record, offset, 2));
}

int32_t GetInt32(std::string_view record, size_t offset) {
  return static_cast<int32_t>(GetUnsigned(record, offset, 4));
}

uint8_t GetByte(std::string_view record, size_t offset) {
  return static_cast<uint8_t>(GetUnsigned(record, offset, 1));
}

std::string GetText(std::string_view record, size_t offset, size_t width) {
  CheckField(record.size(), offset, width);
  return std::string(record.substr(offset, width));
}

std::string GetText(std::string_view record, TextField field) {
  return GetText(record, field.offset, field.width);
}

void PutInt16(std::string& record, size_t offset, int16_t value) {
  PutUnsigned(record, offset, 2, static_cast<uint16_t>(value));
}

void PutInt32(std::string& record, size_t offset, int32_t value) {
  PutUnsigned(record, offset, 4, static_cast<uint32_t>(value));
}

void PutByte(std::string& record, size_t offset, uint8_t value) {
  PutUnsigned(record, offset, 1, value);
}

void PutText(std::string& record, size_t offset, std::string_view text) {
  CheckField(record.size(), offset, text.size());
  // Replaces as many bytes as it writes, so the record keeps its length; a shorter text is not
  // padded.
  record.replace(offset, text.size(), text);
}

}  // namespace lintel
