#include "platform/time_of_day.h"

#include <cstdio>
#include <vector>

#include "platform/events.h"
#include "platform/services.h"

namespace lintel {

namespace {
Clock& TheClock() { return *CurrentServices().clock; }

void PresentScreen() {
  if (LocalConsole* console = CurrentServices().console) console->Present(LocalScreen());
}
}  // namespace

LocalTime Now() { return TheClock().Now(); }

std::string TimeText() {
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

void WaitForActivity(double seconds) {
  Services& services = CurrentServices();
  PresentScreen();
  if (LocalKeyWaiting() || EventPending()) return;
  if (services.serial != nullptr && services.serial->HasInput()) return;
  std::vector<int> fds{SignalFd()};
  if (services.serial != nullptr) fds.push_back(services.serial->InputFd());
  if (services.console != nullptr) fds.push_back(services.console->InputFd());
  TheClock().WaitForInput(fds, seconds);
}

bool WaitForLocalKey(double seconds) {
  Services& services = CurrentServices();
  PresentScreen();
  double deadline = TheClock().Monotonic() + seconds;
  while (true) {
    if (services.console != nullptr && !services.console->ReadKey().empty()) return true;
    double left = deadline - TheClock().Monotonic();
    if (left <= 0) return false;
    int fds[] = {services.console != nullptr ? services.console->InputFd() : -1};
    TheClock().WaitForInput(fds, left);
  }
}

}  // namespace lintel
