/*
 * Presses the sysop's keys on a faked console and checks their effect on the caller record, the
 * local screen and the caller's line. A press is just queued; its handler runs inside the next
 * EventCheck and may stay there, as the chat does until Esc. Whatever should happen meanwhile must
 * therefore be scheduled on the fake clock before the key is pressed. The shell key goes through
 * the process service, which a spy replaces.
 */
#include "supervision/sysop_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "platform/terminal/keys.h"
#include "supervision/status_line.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class SysopKeysTest : public FakePlatformTest {
 protected:
  SysopKeysTest() {
    callerRecord.statusLineOn = true;
    callerRecord.ansiGraphics = true;
    callerRecord.connectRate = "2400";
    callerRecord.userName = "JANE CALLER";
    consoleState.ansiDetected = true;
    SerialOpen(1, 0, 8, 0, 0, 2);
    // The keys are defined and then enabled; a key that is not trapped stays in the queue for
    // TakeLocalKey.
    DefineSysopKeys();
    EnableSysopKeys();
  }

  // The key as the sysop presses it, run at the next event check.
  void Press(const DosKey& key) {
    console.Press(key);
    EventCheck();
  }

  // A local call, so that the idle watch never resets the port, with an idle
  // limit longer than the chats below.
  void MakeLocalCall() {
    callerRecord.localMode = true;
    callerRecord.connectRate = "LOCAL";
    supervisionState.idleLimitSeconds = 3600;
  }
};

// The minutes given back are the difference of two clock readings in whole minutes, not the time
// elapsed. A chat of 20 seconds from 12:00:50 counts 1, while 30 seconds from 12:00:10 count 0.
// From 23:55 to 00:05 the plain difference is 5 - 1435 = -1430, and a day of 1440 minutes added
// makes it 10.
struct ChatCase {
  const char* name;
  int hours, minutes, seconds;
  double lasting;
  const char *started, *ended;
  int16_t givenBack;
};

TEST_F(SysopKeysTest, ChatMinutesAreGivenBackOnTheClockAcrossMidnight) {
  const ChatCase cases[] = {
      {"23:55 to 00:05", 23, 55, 0, 600, "23:55", "00:05", 10},
      {"within one minute", 12, 0, 10, 30, "12:00", "12:00", 0},
      {"20 seconds over a minute change", 12, 0, 50, 20, "12:00", "12:01", 1},
  };
  MakeLocalCall();
  for (const ChatCase& c : cases) {
    SCOPED_TRACE(c.name);
    clock.Set(c.hours, c.minutes, c.seconds);
    callerRecord.timeAdjustMinutes = 0;
    consoleState.lastAnswer = "VOL";  // what the interrupted input had so far
    // Scheduled before F10 is pressed, because that press does not return until the chat has
    // ended.
    clock.At(c.lasting, [&] { console.Press(kKeyEsc); });

    Press(kKeyF10);

    // The adjustment is counted against the caller, so time given back is negative.
    EXPECT_EQ(callerRecord.timeAdjustMinutes, -c.givenBack);
    EXPECT_EQ(consoleState.chatActive, 0);
    // The chat reads lines of its own and must leave the half-typed answer of the interrupted
    // input as it was.
    EXPECT_EQ(consoleState.lastAnswer, "VOL");
    const std::string screen = LocalScreen().Dump();
    EXPECT_NE(screen.find(std::string("Sysop CHAT active at ") + c.started), std::string::npos);
    EXPECT_NE(screen.find(std::string("Sysop CHAT ended at ") + c.ended), std::string::npos);
  }
}

TEST_F(SysopKeysTest, ChatEchoesBothSidesUntilTheSysopsEsc) {
  MakeLocalCall();
  // The typing comes after one second and Esc after two, both inside the single event check that
  // runs the chat.
  clock.At(1, [&] { for (char c : std::string("Hi\r")) console.Press(DosKey(1, c)); });
  clock.At(2, [&] { console.Press(kKeyEsc); });

  Press(kKeyF10);

  EXPECT_EQ(LocalScreen().RowText(3).substr(0, 2), "Hi");
  EXPECT_EQ(LocalScreen().At(3, 1).attr, 10);
}

TEST_F(SysopKeysTest, DisplayKeyTwiceBlanksThenRestoresTheStatusRows) {
  ShowStatusLine();
  const std::string statusRow = LocalScreen().RowText(24);
  ASSERT_NE(statusRow.find("JANE CALLER"), std::string::npos);
  // Drops what has been sent so far, so that the last check speaks for the display key alone.
  serial.TakeSent();

  Press(kKeyF9);
  EXPECT_FALSE(callerRecord.statusLineOn);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(LocalScreen().RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(LocalScreen().At(row, 1).attr, 7) << row;
  }
  EXPECT_FALSE(LocalScreen().cursorVisible());
  Press(kKeyF10);  // no chat while the display is off: the key is not trapped
  // Taking the key also clears it from the queue before F9 is pressed again.
  EXPECT_EQ(TakeLocalKey(), kKeyF10);

  Press(kKeyF9);
  EXPECT_TRUE(callerRecord.statusLineOn);
  EXPECT_EQ(LocalScreen().RowText(24), statusRow);
  // The last column holds no text, so its colour shows that the row was restored to its full
  // width.
  EXPECT_EQ(LocalScreen().At(25, 80).attr, 0x70);
  EXPECT_TRUE(LocalScreen().cursorVisible());
  EXPECT_EQ(LocalScreen().windowBottom(), 23);
  EXPECT_EQ(serial.sent, "");
}

// A key sets its own letter, or clears the flag to a blank if that letter is already there. With
// "N" set, Alt-X gives "X" and a second Alt-X gives " ".
struct NextFlagCase {
  const char* name;
  DropFileKind kind;
  DosKey key;
  std::string before, afterOnce, afterTwice;
};

TEST_F(SysopKeysTest, AltXAndAltNToggleTheSysopNextFlagOnlyInPcboardMode) {
  const NextFlagCase cases[] = {
      {"Alt-X with DOOR.SYS changes nothing", DropFileKind::DoorSys, kKeyAltX, " ", " ", " "},
      {"Alt-X in PCBOARD.SYS mode", DropFileKind::PcboardSys, kKeyAltX, "N", "X", " "},
      {"Alt-N in USERS.SYS mode", DropFileKind::UsersSys, kKeyAltN, " ", "N", " "},
  };
  for (const NextFlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh screen, so the caller's name in row 24 can come from this key press alone.
    LocalScreen() = ScreenModel{};
    callerRecord.dropFileKind = c.kind;
    callerRecord.sysopNextFlag = c.before;

    Press(c.key);
    EXPECT_EQ(callerRecord.sysopNextFlag, c.afterOnce);
    // The status line is redrawn only in PCBoard mode, with the flag in column 74.
    EXPECT_EQ(LocalScreen().RowText(24).find("JANE CALLER") != std::string::npos, PcboardMode());
    if (PcboardMode()) {
      EXPECT_EQ(LocalScreen().At(24, 74).ch, c.afterOnce[0]);
    }

    Press(c.key);
    EXPECT_EQ(callerRecord.sysopNextFlag, c.afterTwice);
  }
}

struct FlagKeyCase {
  DosKey key;
  bool CallerRecord::*flag;
  int column;  // of the flag's bracket in row 25 of the key help
};

TEST_F(SysopKeysTest, FlagKeysToggleAndShowTheKeyHelpWithTheNewState) {
  const FlagKeyCase cases[] = {
      {kKeyF3, &CallerRecord::printerOn, 12},
      {kKeyF4, &CallerRecord::pageBellOn, 24},
      {kKeyF7, &CallerRecord::callerAlarmOn, 47},
  };
  for (const FlagKeyCase& c : cases) {
    SCOPED_TRACE(c.column);
    // Starts from both states, since one direction alone could pass with a key that merely sets
    // the flag.
    for (bool first : {false, true}) {
      callerRecord.*c.flag = first;
      Press(c.key);
      EXPECT_EQ(callerRecord.*c.flag, !first);
      EXPECT_EQ(supervisionState.keyHelpShown, 1);
      // The letter shows the state after the press: a flag that was off now reads 'Y'.
      EXPECT_EQ(LocalScreen().At(25, c.column).ch, first ? 'N' : 'Y');
      Press(c.key);
      EXPECT_EQ(callerRecord.*c.flag, first);
      // The second press redraws the help with the new letter; unlike ToggleKeyHelp it does not
      // close it.
      EXPECT_EQ(supervisionState.keyHelpShown, 1);
      EXPECT_EQ(LocalScreen().At(25, c.column).ch, first ? 'Y' : 'N');
    }
  }
}

// Records the console's state while the shell runs, and lets time pass there.
class ShellSpy : public ProcessRunner {
 public:
  ShellSpy(FakeConsole& console, FakeClock& clock) : console_(console), clock_(clock) {}
  int RunBatch(const std::string&, const std::vector<std::string>&,
               const std::function<void(std::string_view)>&) override {
    return -1;
  }
  void RunShell() override {
    ++shells;
    // Has to be read in here: once the shell returns the console is resumed, and the order of the
    // two calls could no longer be seen.
    suspendedDuringShell = console_.suspends == 1 && console_.resumes == 0;
    // Five minutes away, which must not count as the caller's idle time.
    clock_.Advance(300);
  }
  int shells = 0;
  bool suspendedDuringShell = false;

 private:
  FakeConsole& console_;
  FakeClock& clock_;
};

TEST_F(SysopKeysTest, ShellKeyGivesTheTerminalToTheShellOnceAndComesBack) {
  ShellSpy shell(console, clock);
  // Takes the place of the fixture's process runner before the key is pressed, while serial line,
  // console and clock stay the same.
  InstallServices(Services{&serial, &console, &clock, &shell});

  Press(kKeyF5);

  EXPECT_EQ(shell.shells, 1);
  EXPECT_TRUE(shell.suspendedDuringShell);
  EXPECT_EQ(console.suspends, 1);
  EXPECT_EQ(console.resumes, 1);
  // Noon plus the 300 seconds in the shell: the key time is stamped anew on the return, so the
  // idle watch starts over.
  EXPECT_FLOAT_EQ(supervisionState.lastKeyTime, 12 * 3600 + 300);
  const std::string sent = serial.sent;
  size_t away = sent.find("Sysop has exited to DOS ...");
  size_t back = sent.find("I'm back. Thanks for waiting!");
  ASSERT_NE(away, std::string::npos);
  ASSERT_NE(back, std::string::npos);
  // The search begins at the first message and must hit before the second, so the clear lies
  // between the two.
  EXPECT_LT(sent.find(AnsiClear, away), back);
  EXPECT_NE(sent.find("Press ENTER to continue", back), std::string::npos);
  // Centred below the status-line screen that the clear rebuilt.
  EXPECT_EQ(LocalScreen().RowText(3).substr(24, 29), "I'm back. Thanks for waiting!");
  EXPECT_EQ(LocalScreen().At(3, 25).attr, 11);
  // Centring 23 characters gives (80 - 23) / 2 = 28 rounded down, which is index 27.
  EXPECT_EQ(LocalScreen().RowText(5).substr(27, 23), "Press ENTER to continue");
}

}  // namespace
}  // namespace lintel
