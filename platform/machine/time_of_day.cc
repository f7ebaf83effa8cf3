/*
 * Formats the installed clock's local time as text and numbers; a clock must be installed first,
 * since the pointer is not checked.
 */
#include "platform/machine/time_of_day.h"

#include <cstdio>

#include "platform/machine/services.h"

namespace lintel {

namespace {
Clock& TheClock() { return *CurrentServices().clock; }
}  // namespace

LocalTime Now() { return TheClock().Now(); }

std::string TimeText() {
  // The fraction is cut off, not rounded: 3725.9 becomes 3725 and prints as 01:02:05.
  int seconds = static_cast<int>(Now().secondsSinceMidnight);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string DateText() {
  LocalTime now = Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month, now.day, now.year);
  return text;
}

double SecondsSinceMidnight() { return Now().secondsSinceMidnight; }

int MinuteOfDay() { return static_cast<int>(Now().secondsSinceMidnight) / 60; }

}  // namespace lintel
