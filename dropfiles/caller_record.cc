/*
 * Holds the one caller record that the console and the drop-file code share, works out its times
 * and turns text into numbers. LeadingNumber parses, LeadingInteger rounds and checks the range,
 * and an empty result means the number does not fit. The TextTo functions then raise an overflow,
 * while the Carried ones keep the text under its line number for CarriedText.
 */
#include "lintel/dropfiles/caller_record.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/basics/nearest_integer.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/state_reset.h"
#include "platform/machine/time_of_day.h"

namespace lintel {

CallerRecord callerRecord;
const StateReset callerRecordReset{ToDefaults(callerRecord)};

bool CallerOnLine() { return !callerRecord.localMode || callerRecord.localCallOnLine; }

bool PcboardMode() {
  return callerRecord.dropFileKind == DropFileKind::PcboardSys ||
         callerRecord.dropFileKind == DropFileKind::UsersSys;
}

void UpdateTimeLeft() {
  CallerRecord& r = callerRecord;
  int now = MinuteOfDay();
  // Past midnight: started at minute 1430 and now 10, this makes 1450, so 20 minutes in the door.
  if (now < r.doorStartMinute) now += 1440;
  r.minutesInDoor = static_cast<int16_t>(now - r.doorStartMinute);
  int on = now - r.logonMinute;
  // Needed when only the logon was before midnight: logon 1435, door start 5 and now 10 give
  // -1425, then 15.
  if (on < 0) on += 1440;
  r.minutesOn = static_cast<int16_t>(on);
  // Counted from the time left at entry, so minutesOn plays no part; the result stops at 0.
  int left = r.timeLeftAtEntry - r.timeAdjustMinutes - r.minutesInDoor;
  r.timeLeftMinutes = static_cast<int16_t>(left < 1 ? 0 : left);
}

namespace {

// The number at the start of the text; nothing when it is infinite.
std::optional<double> LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) number += text[i++], ++digits;
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) number += text[i++], ++digits;
  }
  // Text without a digit, a blank line included, is 0 and not a failure.
  if (digits == 0) return 0;
  // D is taken as an exponent letter too and rewritten as e, which strtod understands: "1D3" is
  // 1000.
  if (i + 1 < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent += text[j++];
    size_t start = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) exponent += text[j++];
    // An exponent without digits is dropped, so "5E+" reads as 5.
    if (j > start) number += exponent;
  }
  double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The nearest integer; nothing when it does not fit Int.
template <typename Int>
std::optional<Int> LeadingInteger(std::string_view text) {
  std::optional<double> number = LeadingNumber(text);
  if (!number) return std::nullopt;
  double value = NearestInteger(*number);
  // The range is tested on the double, because casting a value that does not fit is undefined;
  // 40000 fails for int16_t.
  if (!(value >= std::numeric_limits<Int>::min() && value <= std::numeric_limits<Int>::max())) {
    return std::nullopt;
  }
  return static_cast<Int>(value);
}

template <typename Number>
Number FittedOrOverflow(std::optional<Number> value) {
  if (!value) RaiseRunTimeError(kOverflow);
  return *value;
}

// A carried number that does not fit keeps the host's text for its line and
// reads as 0: the door never looks at it.
template <typename Number>
Number FittedOrCarried(std::optional<Number> value, int line, std::string_view text) {
  if (value) return *value;
  callerRecord.carriedTexts[line] = std::string(text);
  return 0;
}

}  // namespace

double TextToDouble(std::string_view text) { return FittedOrOverflow(LeadingNumber(text)); }
int16_t TextToInt16(std::string_view text) { return FittedOrOverflow(LeadingInteger<int16_t>(text)); }
int32_t TextToInt32(std::string_view text) { return FittedOrOverflow(LeadingInteger<int32_t>(text)); }

double CarriedDouble(int line, std::string_view text) {
  return FittedOrCarried(LeadingNumber(text), line, text);
}
int16_t CarriedInt16(int line, std::string_view text) {
  return FittedOrCarried(LeadingInteger<int16_t>(text), line, text);
}
int32_t CarriedInt32(int line, std::string_view text) {
  return FittedOrCarried(LeadingInteger<int32_t>(text), line, text);
}

// Null means no text was kept for that line. The pointer leads into the record's own map, so it
// holds only while that entry does.
const std::string* CarriedText(int line) {
  auto found = callerRecord.carriedTexts.find(line);
  return found == callerRecord.carriedTexts.end() ? nullptr : &found->second;
}

// Reading and writing back both ask here, so they work on the same file as long as the two paths
// stay unchanged.
const std::string& DropFileOpenPath() {
  const CallerRecord& r = callerRecord;
  return r.dropFileGivenPath.empty() ? r.dropFilePath : r.dropFileGivenPath;
}

}  // namespace lintel
