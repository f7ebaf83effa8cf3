#include "dropfiles/drop_file_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"

namespace lintel {

namespace {

// The fewest significant digits that read back as value, and the power of
// ten of the first: each precision's digits are the nearest to value, so the
// first that reads back is the shortest. Digits are read with the C library
// rather than the C++ one, whose conversion would load the maths library at
// every start.
struct ShortestDigits {
  std::string digits;
  int exponent;
};

ShortestDigits ShortestDigitsOf(double magnitude) {
  constexpr int kMostDigits = 17;  // enough for any double
  char text[32];
  for (int precision = 0;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, magnitude);
    if (precision + 1 == kMostDigits || std::strtod(text, nullptr) == magnitude) break;
  }
  // text is d[.ddd]e[+-]xx
  ShortestDigits shortest{std::string(1, text[0]), 0};
  char* at = text + 1;
  if (*at == '.') {
    for (++at; *at != 'e'; ++at) shortest.digits += *at;
  }
  shortest.exponent = std::atoi(at + 1);
  return shortest;
}

}  // namespace

std::string NumberText(double value) {
  if (value == 0) return "0";  // never "-0"
  if (!std::isfinite(value)) return std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                                      : (value < 0 ? "-inf" : "inf");
  ShortestDigits shortest = ShortestDigitsOf(std::fabs(value));
  const std::string& digits = shortest.digits;
  const int exponent = shortest.exponent;
  // A whole number's exact digits are as many as the shortest ones padded
  // with zeros, and exact, so they are its shortest plain form.
  if (exponent + 1 >= static_cast<int>(digits.size())) {
    char whole[320];  // at most 309 digits and a sign
    std::snprintf(whole, sizeof whole, "%.0f", value);
    return whole;
  }
  const std::string sign = value < 0 ? "-" : "";
  if (exponent < 0) return sign + "0." + std::string(-exponent - 1, '0') + digits;
  return sign + digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
}

std::string NumberWithBlank(double value) {
  return (value < 0 ? "" : " ") + NumberText(value);
}

std::string CarriedNumberText(int line, double value) {
  const std::string* host = CarriedText(line);
  return host != nullptr ? *host : NumberText(value);
}

std::string CarriedNumberWithBlank(int line, double value) {
  const std::string* host = CarriedText(line);
  return host != nullptr ? *host : NumberWithBlank(value);
}

void WriteDropFileLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string contents;
  for (const std::string& line : lines) contents += line + "\r\n";
  ReplaceFile(path, contents);
}

}  // namespace lintel
