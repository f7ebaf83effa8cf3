/*
 * Checks when output gathered by SerialSend reaches the line, and in how many writes. The fake
 * serial line keeps the text it was sent and counts the sends, so each test can tell held output
 * from written output. Blocking or a full gather buffer brings the write; a write that finds the
 * carrier gone leads to the carrier handler, which ends the call by throwing through whatever was
 * about to happen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "lifecycle/run_guard.h"
#include "lintel/lifecycle/error_trap.h"
#include "platform/basics/run_time_error.h"
#include "platform/machine/events.h"
#include "platform/machine/processes.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/wait.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// The caller's output gathered as the real door gathers it, on an open port.
class GatheredOutputTest : public FakePlatformTest {
 protected:
  GatheredOutputTest() {
    SetOutputGatherLimit(kOutputGatherLimit);
    SerialOpen(1, 4, 8, 0, 0, 2);
  }
};

// Thrown by the handler so that a test can see the call end as an unwinding, not as a return to
// the code that was running.
struct CallEnded {};
bool carrierHandled = false;
void EndTheCall() {
  carrierHandled = true;
  throw CallEnded{};
}

TEST_F(GatheredOutputTest, EveryPointWhereTheDoorBlocksWritesTheStepInOneWrite) {
  struct Case {
    const char* name;
    std::function<void()> block;
  };
  const Case cases[] = {
      {"waiting for the next step", [] { WaitForNextStep({5}); }},
      {"a sleep (WaitSeconds)", [] { CurrentServices().clock->Sleep(1); }},
      {"waiting for a reply", [] { CurrentServices().clock->WaitForInput({}, 1); }},
      {"waiting for a local key", [] { WaitForLocalKey(1); }},
      {"a child process", [] { PrepareForChild(); }},
      {"the port closed", [] { SerialClose(); }},
      {"the end of the program", [] { RunProgram([] { throw ProgramEnd{0}; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a freshly opened port, since an earlier row may have closed it.
    ResetSerialDriver();
    SerialOpen(1, 4, 8, 0, 0, 2);
    // Clears the record so that the count below covers the three sends of this row alone.
    serial.TakeSent();
    serial.sends = 0;
    SerialSend("\x1b[2J");
    SerialSend("line one\r\n");
    SerialSend("line two\r\n");
    EXPECT_EQ(serial.sent, "") << "nothing is written before the door blocks";
    c.block();
    EXPECT_EQ(serial.sent, "\x1b[2Jline one\r\nline two\r\n");
    EXPECT_EQ(serial.sends, 1);
  }
}

TEST_F(GatheredOutputTest, FourKilobytesGoOutWithoutWaitingForTheStepToEnd) {
  const std::string line(100, 'x');
  // 40 lines make 4000 bytes, still held; the 41st makes 4100, which goes out whole in one write.
  // The 4 bytes of "tail" then wait for the step to end and make the second.
  for (int i = 0; i < 40; ++i) SerialSend(line);
  EXPECT_EQ(serial.sent, "");
  SerialSend(line);
  EXPECT_EQ(serial.sent.size(), 4100u);
  EXPECT_EQ(serial.sends, 1);
  SerialSend("tail");
  WaitForNextStep({1});
  EXPECT_EQ(serial.sent.size(), 4104u);
  EXPECT_EQ(serial.sends, 2);
}

TEST_F(GatheredOutputTest, ACarrierFoundGoneAtTheWriteIsActedOnBeforeTheDoorBlocks) {
  SetCarrierHandler(EndTheCall);
  EnableCarrierEvent(true);
  serial.carrier = false;
  SerialSend("Enter The Number Of Your Choice? ");
  // The wait writes first, finds the line dead and returns at once. It leaves the handler to
  // EventCheck: a CallEnded thrown from here would fail the test.
  WaitForNextStep({30});
  EXPECT_EQ(clock.elapsed, 0) << "the wait did not block";
  carrierHandled = false;
  EXPECT_THROW(EventCheck(), CallEnded);
  EXPECT_TRUE(carrierHandled);
}

// The sysop's batch must not run for a caller who has gone: the output
// before it finds the line dead, and the call ends first.
TEST_F(GatheredOutputTest, AHangUpBeforeTheBatchKeepsItFromRunning) {
  WriteFile("BATCH.SH", "#!/bin/sh\necho ran > ran.txt\n");
  std::filesystem::permissions(directory + "/BATCH.SH", std::filesystem::perms::owner_all);
  SetCarrierHandler(EndTheCall);
  EnableCarrierEvent(true);
  serial.carrier = false;
  SerialSend("\x1b[2J\r\n\r\n\r\n");
  PosixProcessRunner runner;
  EXPECT_THROW(runner.RunBatch("BATCH.SH", {}, [](std::string_view) {}), CallEnded);
  EXPECT_FALSE(std::filesystem::exists(directory + "/ran.txt"));

  // The same batch with the carrier back shows that the hang-up, not a batch unable to run, kept
  // the file from appearing.
  serial.carrier = true;
  EXPECT_EQ(runner.RunBatch("BATCH.SH", {}, [](std::string_view) {}), 0);
  EXPECT_TRUE(std::filesystem::exists(directory + "/ran.txt")) << "with the caller there it runs";
}

}  // namespace
}  // namespace lintel
