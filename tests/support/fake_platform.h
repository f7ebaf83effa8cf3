// Fake machine services for in-process tests: the caller's bytes captured
// as each send is made, keys queued, a clock that tests set and advance (and
// that runs scheduled actions as time passes), batch runs recorded.
// FakePlatformTest installs them with every framework record at its
// defaults, in a fresh temporary working directory.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/basics/system_log.h"
#include "platform/line/serial_line.h"
#include "platform/machine/clock.h"
#include "platform/machine/processes.h"
#include "platform/screen/local_console.h"

namespace lintel {

class FakeSerialLine : public SerialLine {
 public:
  void Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity, int32_t rate,
            int16_t flowControl) override;
  void Close() override;
  bool Send(std::string_view bytes) override;
  bool HasInput() override;
  bool HasBufferedInput() const override { return open && !incoming.empty(); }
  int ReadByte() override;
  void FlushInput() override { incoming.clear(); }
  bool CarrierPresent() override { return carrier; }
  int InputFd() const override { return -1; }
  bool Reopenable() const override { return reopenable; }

  // What the caller received, in how many writes; TakeSent empties it.
  std::string sent;
  int sends = 0;
  std::string TakeSent();
  // Bytes the caller typed, waiting in the line.
  std::deque<char> incoming;
  void Type(std::string_view bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }
  bool carrier = true;
  bool reopenable = true;
  bool open = false;
  int opens = 0;
  int closes = 0;
  std::vector<int> lastOpenArguments;
};

class FakeConsole : public LocalConsole {
 public:
  void Present(ScreenModel& screen) override;
  DosKey ReadKey() override;
  int InputFd() const override { return -1; }
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }
  bool Drawn() const override { return drawn; }

  std::deque<DosKey> keys;
  void Press(const DosKey& key) { keys.push_back(key); }
  int bells = 0;
  std::string presented;  // the screen's text rows as last presented
  int suspends = 0;
  int resumes = 0;
  bool drawn = true;  // false: a headless console, which nobody reads
};

class FakeClock : public Clock {
 public:
  LocalTime Now() override;
  double Monotonic() override { return elapsed; }

  // Sets the time of day (seconds since midnight) on the given date.
  void Set(int hours, int minutes, double seconds = 0, int year = 1994, int month = 3, int day = 15);
  // Lets time pass, running the actions that fall due on the way.
  void Advance(double seconds);
  // Runs action once the clock has advanced by `after` seconds from now.
  void At(double after, std::function<void()> action);

  double elapsed = 0;  // seconds since Set
  int sleeps = 0;
  double slept = 0;

 protected:
  void SleepFor(double seconds) override { Advance(seconds); }
  // Nothing arrives on its own: time runs to the deadline or to the next
  // scheduled action, whichever is first.
  void BlockOn(std::span<const int> fds, double seconds) override;
  // The same for a send's wait: the line is never found to have room, so a
  // real line that is full waits again.
  int BlockOnRoom(int, std::span<const int> inputs, double seconds) override {
    BlockOn(inputs, seconds);
    return 0;
  }

 private:
  LocalTime start_;
  std::multimap<double, std::function<void()>> actions_;
};

class FakeProcessRunner : public ProcessRunner {
 public:
  int RunBatch(const std::string& program, const std::vector<std::string>& arguments,
               const std::function<void(std::string_view)>& output) override;
  void RunShell() override { ++shells; }

  struct Run {
    std::string program;
    std::vector<std::string> arguments;
  };
  std::vector<Run> runs;
  std::string output;  // what each batch run prints
  std::function<void()> whileRunning;  // what happens meanwhile, such as a hang-up
  int shells = 0;
};

// Records each line the door logs, as the system log would get it.
class FakeSystemLog : public SystemLog {
 public:
  void Write(LogLevel level, const std::string& line) override { lines.push_back({level, line}); }
  struct Line {
    LogLevel level;
    std::string text;
  };
  std::vector<Line> lines;
};

class FakePlatformTest : public ::testing::Test {
 public:
  // The caller's bytes with ESC shown as "\e", for readable failures.
  static std::string Visible(const std::string& bytes);

 protected:
  FakePlatformTest();
  ~FakePlatformTest() override;

  // Writes a file in the temporary working directory.
  void WriteFile(const std::string& name, const std::string& contents);
  std::string ReadFile(const std::string& name);

  FakeSerialLine serial;
  FakeConsole console;
  FakeClock clock;
  FakeProcessRunner processes;
  FakeSystemLog log;
  std::string directory;

 private:
  std::string previousDirectory_;
};

}  // namespace lintel
