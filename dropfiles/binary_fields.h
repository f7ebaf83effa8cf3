// Fields of the PCBoard hosts' fixed-length records, at byte offsets from 0:
// little-endian two's-complement integers, byte codes and fixed-width text.
// A field that runs past the end of the record is run-time error 5.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lintel {

// A fixed-width text field of a record.
struct TextField {
  size_t offset;
  size_t width;
};

int16_t GetInt16(std::string_view record, size_t offset);
int32_t GetInt32(std::string_view record, size_t offset);
uint8_t GetByte(std::string_view record, size_t offset);
// The bytes as they stand, NULs and blanks included.
std::string GetText(std::string_view record, size_t offset, size_t width);
std::string GetText(std::string_view record, TextField field);

void PutInt16(std::string& record, size_t offset, int16_t value);
void PutInt32(std::string& record, size_t offset, int32_t value);
void PutByte(std::string& record, size_t offset, uint8_t value);
// Replaces text.size() bytes from offset.
void PutText(std::string& record, size_t offset, std::string_view text);

}  // namespace lintel
