/*
 * Stands in for the serial line, console, clock and batch runner with in-memory state that a test
 * sets and reads directly. Time is just a number: sleeping or blocking adds to elapsed and runs
 * scheduled actions that come due, so an action can type input or drop the carrier while the code
 * under test waits. The fixture installs pointers to its own members as the services, so its
 * destructor installs an empty set before those members are destroyed.
 */
#include "support/fake_platform.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lifecycle/reset_state.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"

namespace lintel {

void FakeSerialLine::Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity,
                          int32_t rate, int16_t flowControl) {
  open = true;
  ++opens;
  lastOpenArguments = {port, irq, dataBits, parity, static_cast<int>(rate), flowControl};
}

void FakeSerialLine::Close() {
  open = false;
  ++closes;
}

// An attempt counts in sends even when the carrier is gone, but its bytes are then dropped.
bool FakeSerialLine::Send(std::string_view bytes) {
  ++sends;
  if (!carrier) return false;
  sent += bytes;
  return true;
}

bool FakeSerialLine::HasInput() { return open && !incoming.empty(); }

int FakeSerialLine::ReadByte() {
  if (!open || incoming.empty()) return -1;
  // Through unsigned char, byte 0xff comes back as 255 and can't be mistaken for the -1 that means
  // no input.
  auto byte = static_cast<unsigned char>(incoming.front());
  incoming.pop_front();
  return byte;
}

std::string FakeSerialLine::TakeSent() {
  std::string bytes;
  bytes.swap(sent);
  return bytes;
}

void FakeConsole::Present(ScreenModel& screen) {
  bells += screen.TakeBells();
  presented = screen.Dump();
}

DosKey FakeConsole::ReadKey() {
  if (keys.empty()) return {};
  DosKey key = keys.front();
  keys.pop_front();
  return key;
}

LocalTime FakeClock::Now() {
  double total = start_.secondsSinceMidnight + elapsed;
  int days = static_cast<int>(total / 86400);
  LocalTime now = start_;
  now.day += days;  // tests cross at most into the next day of the month
  // Set to 23:59:50 with 20 s elapsed, total is 86410: days is 1 and 10 s remain after midnight.
  now.secondsSinceMidnight = total - days * 86400.0;
  return now;
}

void FakeClock::Set(int hours, int minutes, double seconds, int year, int month, int day) {
  start_ = LocalTime{year, month, day, hours * 3600.0 + minutes * 60.0 + seconds};
  elapsed = 0;
}

void FakeClock::Advance(double seconds) {
  // The target is fixed before any action runs, so an action that advances the clock itself
  // doesn't lengthen this call; the max calls keep time from running backwards after it.
  double target = elapsed + seconds;
  ++sleeps;
  slept += seconds;
  while (!actions_.empty() && actions_.begin()->first <= target) {
    auto next = actions_.begin();
    elapsed = std::max(elapsed, next->first);
    auto action = std::move(next->second);
    // Erased before it runs, so the action can schedule others through At; one that falls due by
    // target runs in this same loop.
    actions_.erase(next);
    action();
  }
  elapsed = std::max(elapsed, target);
}

// Unlike Advance, runs at most one action and returns at its due time, so the caller can look at
// what changed before it waits again.
void FakeClock::BlockOn(std::span<const int>, double seconds) {
  if (!actions_.empty() && actions_.begin()->first <= elapsed + seconds) {
    auto next = actions_.begin();
    elapsed = std::max(elapsed, next->first);
    auto action = std::move(next->second);
    actions_.erase(next);
    action();
    return;
  }
  elapsed += seconds;
}

void FakeClock::At(double after, std::function<void()> action) {
  // Keys are absolute on the elapsed scale; actions with equal times run in the order they were
  // added.
  actions_.emplace(elapsed + after, std::move(action));
}

int FakeProcessRunner::RunBatch(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::function<void(std::string_view)>& output) {
  runs.push_back({program, arguments});
  // The parameter hides the member of the same name: this->output is the canned text, output the
  // callback that receives it.
  if (!this->output.empty()) output(this->output);
  if (whileRunning) whileRunning();
  return 0;
}

FakePlatformTest::FakePlatformTest() {
  ResetFrameworkState();
  // Each step's bytes are looked at as it ends, before the door would block;
  // GatheredOutputTest covers the gathering itself.
  SetOutputGatherLimit(0);
  clock.Set(12, 0);
  InstallServices(Services{.serial = &serial, .console = &console, .clock = &clock,
                           .processes = &processes, .log = &log});
  previousDirectory_ = std::filesystem::current_path();
  // mkdtemp overwrites the X's in place, so it needs this writable copy of the path.
  std::string pattern = (std::filesystem::temp_directory_path() / "lintel-test-XXXXXX").string();
  directory = mkdtemp(pattern.data());
  std::filesystem::current_path(directory);
}

FakePlatformTest::~FakePlatformTest() {
  // Leaves the temporary directory before deleting it. Owner permissions are added back first, in
  // case a test took them away, and errors are ignored because a destructor must not throw.
  std::filesystem::current_path(previousDirectory_);
  std::error_code ignored;
  std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(directory, ignored);
  InstallServices(Services{});
  ResetFrameworkState();
}

void FakePlatformTest::WriteFile(const std::string& name, const std::string& contents) {
  std::ofstream(directory + "/" + name, std::ios::binary) << contents;
}

std::string FakePlatformTest::ReadFile(const std::string& name) {
  std::ifstream in(directory + "/" + name, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

std::string FakePlatformTest::Visible(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == 27) {
      out += "\\e";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 32) {
      // The cast keeps bytes from 0x80 up out of this branch where char is signed.
      out += "\\x" + std::to_string(static_cast<int>(c));
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace lintel
