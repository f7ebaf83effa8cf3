/*
 * Runs DoorInput against a fake line, keyboard and clock, and checks the answer, the echo and the
 * side effects on time left, security level, idle clock and status line. The caller's bytes come
 * in through the serial line and the sysop's keys through the console, and both feed one answer.
 * DoorInput does not return until something ends the input, so keys are queued beforehand or
 * scheduled with clock.At to arrive while it waits. The answer is read from
 * consoleState.lastAnswer.
 */
#include "lintel/console/door_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "platform/terminal/keys.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

using namespace std::string_literals;

constexpr int16_t kEchoFg = 10;

// A remote caller on a plain terminal (the echo arrives as typed) who takes
// colour (the local screen shows the echo colours), at row 5.
class DoorInputTest : public FakePlatformTest {
 protected:
  DoorInputTest() {
    CallerRecord& r = callerRecord;
    r.connectRate = "2400";
    r.comPort = 1;
    r.statusLineOn = true;
    r.ansiGraphics = true;
    r.timeLeftAtEntry = 60;
    r.securityLevel = 10;
    // The door starts at the clock's present minute, so all 60 minutes are still left when a test
    // begins.
    r.doorStartMinute = static_cast<int16_t>(MinuteOfDay());
    // The longest wait in these tests is 95 seconds, which stays below this limit.
    supervisionState.idleLimitSeconds = 240;
    consoleState.cursorRow = 5;
    SerialOpen(1, 0, 8, 0, 0, 2);
  }

  // A maxLength of 0 sets no limit on the answer. A timeLimit of 0 sets none on the wait, and -10
  // ends it after 10 seconds with the answer -1.
  void Input(int16_t maxLength, int16_t timeLimit = 0) {
    int16_t fg = kEchoFg, bg = 0;
    DoorInput(maxLength, timeLimit, fg, bg);
  }
};

// A row of the table names just the fields that matter to it; the others keep these defaults,
// which describe a remote call with no limits and no keys.
struct InputCase {
  const char* name;
  int16_t maxLength = 0;
  int16_t timeLimit = 0;
  std::string typed{};           // the caller's bytes, waiting in the line
  std::vector<DosKey> pressed{}; // the sysop's keys, waiting at the keyboard
  int16_t startColumn = 1;
  bool localCall = false;
  int16_t chatActive = 0;
  int16_t inputNoLineEnd = 0;
  std::string answer{};
  std::string received{};        // what the caller's terminal got
  int16_t noLineEndAfter = 0;
  double endsAfterSeconds = 0;   // checked when nonzero
  // The adjustment is subtracted from the time left: up, up, down leaves -5, and 60 - (-5) is
  // shown as 65. Right, right, left takes the level from 10 to 11.
  int16_t timeAdjustAfter = 0;
  int32_t levelAfter = 10;
  std::string timeLeftShown{};   // on the status line, checked when not empty
};

TEST_F(DoorInputTest, AnswersAndEchoForEveryEndingAndKey) {
  // ENTER or a full answer uses up inputNoLineEnd, but the time limit leaves it at 1. In the
  // shared answer the caller's a, the sysop's b and the caller's c arrive in that order because
  // the two sources take turns.
  const InputCase cases[] = {
      {.name = "the caller's ENTER ends with a line end", .typed = "ab\r", .answer = "ab",
       .received = "ab\r\n"},
      {.name = "a full answer ends with a line end", .maxLength = 1, .typed = "ab",
       .answer = "a", .received = "a\r\n"},
      {.name = "inputNoLineEnd: ENTER ends without a line end, once", .typed = "ok\r",
       .inputNoLineEnd = 1, .answer = "ok", .received = "ok"},
      {.name = "inputNoLineEnd: so does the maximum length", .maxLength = 2, .typed = "yes",
       .inputNoLineEnd = 1, .answer = "ye", .received = "ye"},
      {.name = "timeLimit -10 gives -1 after 10 seconds", .timeLimit = -10,
       .inputNoLineEnd = 1, .answer = "-1", .received = "", .noLineEndAfter = 1,
       .endsAfterSeconds = 10},
      {.name = "the sysop's keys are echoed and the sysop's ENTER ends",
       .pressed = {"h", "i", "\r"}, .answer = "hi", .received = "hi\r\n"},
      {.name = "the sysop's Esc is ignored outside chat", .pressed = {kKeyEsc, "x", "\r"},
       .answer = "x", .received = "x\r\n"},
      {.name = "the sysop's Esc ends a chat answer without a line end",
       .pressed = {"a", kKeyEsc, "b"}, .chatActive = 1, .answer = "\x1b", .received = "a"},
      {.name = "the sysop's backspace erases on both sides", .pressed = {"a", "b", "\b", "\r"},
       .answer = "a", .received = "ab\b \b\r\n"},
      {.name = "other sysop keys do nothing", .pressed = {"\x1e", kKeyF3, "z", "\r"},
       .answer = "z", .received = "z\r\n"},
      {.name = "the sysop's arrows change time and level, not the answer", .typed = "x",
       .pressed = {kKeyUp, kKeyUp, kKeyDown, kKeyRight, kKeyRight, kKeyLeft, "\r"},
       .answer = "x", .received = "x\r\n", .timeAdjustAfter = -5, .levelAfter = 11,
       .timeLeftShown = " 65"},
      {.name = "caller and sysop type into one answer", .maxLength = 3, .typed = "ac",
       .pressed = {"b"}, .answer = "abc", .received = "abc\r\n"},
      {.name = "a local call reads only the keyboard and sends nothing", .maxLength = 1,
       .typed = "zz", .pressed = {"q"}, .localCall = true, .answer = "q", .received = ""},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    callerRecord.localMode = c.localCall;
    callerRecord.connectRate = c.localCall ? "LOCAL" : "2400";
    consoleState.cursorColumn = c.startColumn;
    consoleState.chatActive = c.chatActive;
    consoleState.inputNoLineEnd = c.inputNoLineEnd;
    // Some cases end with bytes unread, such as the b after a full one-key answer, and the next
    // case must not receive them.
    serial.incoming.clear();
    serial.Type(c.typed);
    ResetEvents();  // drops keys left from the case before
    for (const DosKey& key : c.pressed) console.Press(key);
    serial.TakeSent();
    // The case with the sysop's arrows changes both values, so they go back to their starting
    // points.
    callerRecord.timeAdjustMinutes = 0;
    callerRecord.securityLevel = 10;
    double started = clock.elapsed;

    Input(c.maxLength, c.timeLimit);

    EXPECT_EQ(Visible(consoleState.lastAnswer), Visible(c.answer));
    EXPECT_EQ(Visible(serial.sent), Visible(c.received));
    EXPECT_EQ(consoleState.inputNoLineEnd, c.noLineEndAfter);
    if (c.endsAfterSeconds != 0) {
      // The wait may run past its limit by no more than a tenth of a second.
      EXPECT_GT(clock.elapsed - started, c.endsAfterSeconds);
      EXPECT_LE(clock.elapsed - started, c.endsAfterSeconds + 0.1);
    }
    EXPECT_EQ(callerRecord.timeAdjustMinutes, c.timeAdjustAfter);
    EXPECT_EQ(callerRecord.securityLevel, c.levelAfter);
    if (!c.timeLeftShown.empty()) {
      // Offset 70 is column 71, where the three characters of the time left begin.
      EXPECT_EQ(LocalScreen().RowText(25).substr(70, 3), c.timeLeftShown);
    }
  }
}

TEST_F(DoorInputTest, HomeShowsTheKeyHelpUntilAnArrowRedrawsTheStatusLine) {
  const ScreenModel& screen = LocalScreen();
  console.Press(kKeyHome);
  // These steps run inside Input, while it waits, so the help can be seen before the arrow
  // replaces it.
  clock.At(1, [&] {
    EXPECT_EQ(supervisionState.keyHelpShown, 1);
    EXPECT_NE(screen.RowText(25).find("F3=Print"), std::string::npos);
    console.Press(kKeyUp);
  });
  clock.At(2, [&] { serial.Type("\r"); });

  Input(0);

  EXPECT_EQ(supervisionState.keyHelpShown, 0);
  EXPECT_EQ(screen.RowText(25).substr(70, 3), " 65");
  EXPECT_EQ(consoleState.lastAnswer, "");
}

TEST_F(DoorInputTest, IdleClockFollowsPrintableCallerKeysAndEverySysopKey) {
  struct Key {
    double at;
    bool sysop;
    DosKey key;
  };
  struct IdleCase {
    const char* name;
    std::vector<Key> keys;
    // Seconds after noon, when the case starts.
    double lastKeyAt;
  };
  const IdleCase cases[] = {
      {"caller's backspace and ENTER leave it", {{5, false, "a"}, {10, false, "\b"}, {15, false, "\r"}}, 5},
      {"caller's ESC leaves it", {{5, false, "a"}, {10, false, "\x1b"}, {15, false, "\r"}}, 5},
      {"sysop's arrow sets it", {{5, false, "a"}, {10, true, kKeyUp}, {15, false, "\r"}}, 10},
      {"sysop's ENTER sets it", {{5, false, "a"}, {15, true, "\r"}}, 15},
  };
  for (const IdleCase& c : cases) {
    SCOPED_TRACE(c.name);
    clock.Set(12, 0);
    for (const Key& k : c.keys) {
      // The key is captured by value because the step runs after this loop has ended.
      clock.At(k.at, [this, k] {
        if (k.sysop) console.Press(k.key); else serial.Type(k.key);
      });
    }
    Input(0);
    // The time is held in seconds since midnight, so a last key at 5 is 43200 + 5 = 43205.
    EXPECT_FLOAT_EQ(supervisionState.lastKeyTime, 12 * 3600 + c.lastKeyAt);
  }
}

// What today's terminals send for the caller's arrows, function keys, Home,
// End and the page keys.
const char* const kCallerKeySequences[] = {
    "\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[15~", "\x1b[17~", "\x1b[18~",
    "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~", "\x1b[A",   "\x1b[B",
    "\x1b[C",   "\x1b[D",   "\x1bOA",   "\x1b[H",   "\x1b[F",   "\x1b[1~",  "\x1b[4~",
    "\x1b[5~",  "\x1b[6~",  "\x1b[[A",  "\x1b[[E",  "\x1b[1;5C",
};

// None of the caller's sequences is a key: not for the answer, not for the
// menu's one-key choice, and never the sysop's arrows.
TEST_F(DoorInputTest, TheCallersKeySequencesChangeNeitherAnswerNorTimeNorLevel) {
  for (const char* sequence : kCallerKeySequences) {
    SCOPED_TRACE(Visible(sequence));
    // The two answers below each end with a line end and move the cursor down, so the row is put
    // back for each sequence.
    consoleState.cursorRow = 5;
    serial.incoming.clear();
    serial.Type(std::string(sequence) + "2");
    // With room for one key, any byte of the sequence that got through would take the place of the
    // 2.
    Input(1);
    EXPECT_EQ(consoleState.lastAnswer, "2");

    serial.Type(std::string("MY") + sequence + "FILE\r");
    // This discards the echo of the one-key answer, so that the next check sees one input's bytes.
    serial.TakeSent();
    Input(0);
    EXPECT_EQ(consoleState.lastAnswer, "MYFILE");
    EXPECT_EQ(Visible(serial.sent), Visible("MYFILE\r\n"));
    EXPECT_EQ(callerRecord.timeAdjustMinutes, 0);
    EXPECT_EQ(callerRecord.securityLevel, 10);
  }
}

TEST_F(DoorInputTest, ASequenceArrivingInPiecesIsDroppedWhole) {
  // Nothing more is on the line between these steps, so the wait goes on with the sequence half
  // read.
  clock.At(1, [&] { serial.Type("A\x1b"); });
  clock.At(2, [&] { serial.Type("[1"); });
  clock.At(3, [&] { serial.Type("5~B"); });
  clock.At(4, [&] { serial.Type("\r"); });
  Input(0);
  EXPECT_EQ(consoleState.lastAnswer, "AB");

  // One input ends (its time limit) inside a sequence; the next drops the rest.
  serial.Type("\x1b[2");
  // The input gives up after one second with the sequence still open. Its progress has to outlive
  // the call, or the 4~ sent next would become part of the answer.
  Input(0, -1);
  EXPECT_EQ(consoleState.lastAnswer, "-1");
  serial.Type("4~C\r");
  Input(0);
  EXPECT_EQ(consoleState.lastAnswer, "C");
}

TEST_F(DoorInputTest, TheCallersDeleteCorrectsTheAnswer) {
  // A deleted character is wiped with backspace, blank, backspace. Taking both X away leaves MY
  // FI, and LE.ZIP completes the name.
  serial.Type("MY FIXX\x7f\x7fLE.ZIP\r");
  Input(0);
  EXPECT_EQ(consoleState.lastAnswer, "MY FILE.ZIP");
  EXPECT_EQ(Visible(serial.sent), Visible("MY FIXX\b \b\b \bLE.ZIP\r\n"));
}

// The timer handler is a plain function, so it reports through a global.
std::vector<double> timerRuns;
// Points at the clock of the running test; it has to be set before the timer is armed, since
// RecordTimerRun uses it unchecked.
FakeClock* timerClock = nullptr;
void RecordTimerRun() { timerRuns.push_back(timerClock->elapsed); }

TEST_F(DoorInputTest, WaitingInputMeetsEveryTimerDeadline) {
  timerRuns.clear();
  timerClock = &clock;
  ArmTimer(30, RecordTimerRun);
  // ENTER at 95 lets the deadlines at 30, 60 and 90 pass and ends the input before the one at 120.
  clock.At(95, [&] { serial.Type("\r"); });

  Input(0);

  ASSERT_EQ(timerRuns.size(), 3u);
  for (size_t i = 0; i < timerRuns.size(); ++i) {
    SCOPED_TRACE(i);
    // Measured from the start and not from the run before, so lateness that added up would show.
    EXPECT_GE(timerRuns[i], 30.0 * (i + 1));
    EXPECT_LE(timerRuns[i], 30.0 * (i + 1) + 0.1);
  }
}

}  // namespace
}  // namespace lintel
