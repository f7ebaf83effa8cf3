/*
 * Checks clearing the screen and finding out what the caller's terminal can do. The clear tests
 * start from a screen full of old text and compare both the bytes sent and the local layout that
 * is rebuilt. The probe tests schedule replies on a fake clock, run DetectAnsi and look at the
 * flags it leaves and at the input it consumed. For the character set probe the fake line is
 * wrapped in a CharsetLine, which has to be installed before detection starts.
 */
#include "lintel/console/screen_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_settings.h"
#include "lintel/supervision/supervision_state.h"
#include "platform/line/charset_line.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// Every character and attribute of the local screen.
std::string Snapshot() {
  // Two bytes per cell, character then attribute, so a changed colour shows up even where the text
  // stays the same.
  std::string cells;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      cells += static_cast<char>(LocalScreen().At(r, c).ch);
      cells += static_cast<char>(LocalScreen().At(r, c).attr);
    }
  }
  return cells;
}

// A remote call on an open port, the local display on, and a screen full of
// old text in white on blue.
class ScreenControlTest : public FakePlatformTest {
 protected:
  ScreenControlTest() {
    doorSettings = {"Reelix", " V4.0"};
    callerRecord.statusLineOn = true;
    callerRecord.nodeNumber = 5;
    callerRecord.connectRate = "2400";
    callerRecord.userName = "JOHN DOE";
    SerialOpen(1, 0, 8, 0, 0, 2);
    // The clear draws no '#', so one found afterwards is a cell it missed. The cursor likewise
    // starts away from row 1, column 1, where a clear must put it.
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) LocalScreen().Put(r, c, '#', 0x1F);
    }
    consoleState.cursorRow = 10;
    consoleState.cursorColumn = 20;
  }
};

TEST_F(ScreenControlTest, ClearSentByTerminal) {
  struct {
    const char* name;
    // A local call sends nothing, whatever ansiDetected says. Only for a remote caller does the
    // flag choose between the ANSI sequence and a form feed.
    bool localMode, ansi;
    std::string sent;
  } cases[] = {{"ANSI terminal", false, true, AnsiClear},
               {"plain terminal", false, false, "\f"},
               {"local call", true, true, ""},
               {"local call, plain", true, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serial.sent.clear();
    callerRecord.localMode = c.localMode;
    consoleState.ansiDetected = c.ansi;
    ClearScreen();
    EXPECT_EQ(Visible(serial.sent), Visible(c.sent));
  }
  // The cases above compare against the AnsiClear constant itself, so its bytes are pinned here.
  EXPECT_EQ(Visible(AnsiClear), "\\e[1;37;40m\\e[2J");
}

TEST_F(ScreenControlTest, ClearRebuildsTheLocalLayout) {
  // The key help flag and the hidden cursor are set to the opposite of what a clear must leave
  // behind.
  supervisionState.keyHelpShown = 1;
  LocalScreen().SetCursorVisible(false);
  ClearScreen();

  const ScreenModel& screen = LocalScreen();
  for (int r = 1; r <= 23; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(screen.RowText(r), std::string(80, ' '));
    // ASSERT ends the test at the first wrong cell instead of reporting up to 1840 of them.
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(screen.At(r, c).attr, 0x07) << c;
  }
  // The status line over blanks in black on white.
  EXPECT_EQ(screen.RowText(24).substr(0, 18), "5 (2400) JOHN DOE ");
  EXPECT_EQ(screen.RowText(25).substr(0, 3), "A (");
  EXPECT_EQ(screen.RowText(24).find('#'), std::string::npos);
  EXPECT_EQ(screen.RowText(25).find('#'), std::string::npos);
  // Column 80 lies beyond the status text, so this shows that the colour fills the row to its
  // right edge.
  EXPECT_EQ(screen.At(24, 80).attr, 0x70);
  EXPECT_EQ(screen.At(25, 80).attr, 0x70);
  EXPECT_EQ(supervisionState.keyHelpShown, 0);

  EXPECT_EQ(consoleState.cursorRow, 1);
  EXPECT_EQ(consoleState.cursorColumn, 1);
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.windowTop(), 1);
  // The window stops at row 23, which keeps scrolling text off the two status rows.
  EXPECT_EQ(screen.windowBottom(), 23);
  EXPECT_EQ(screen.attribute(), 0x07);
}

TEST_F(ScreenControlTest, ClearWithDisplayOffLeavesTheLocalScreenAlone) {
  // With the local display off, the caller still gets the clear and the tracked cursor still goes
  // home, but no local cell may change.
  callerRecord.statusLineOn = false;
  std::string before = Snapshot();
  ClearScreen();

  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(serial.sent, "\f");
  EXPECT_EQ(consoleState.cursorRow, 1);
  EXPECT_EQ(consoleState.cursorColumn, 1);
}

TEST_F(ScreenControlTest, AnsiProbeReplies) {
  struct {
    const char* name;
    bool before;            // ansiDetected before the probe
    std::string stale;      // waiting in the line before the probe
    // The probe waits about two seconds, so a reply after 1 second is inside the wait and one
    // after 3 seconds is too late.
    double replyAfter;      // seconds; negative for no reply
    std::string reply;
    bool detected;
    std::string left;       // in the line once the reply is all in
  } cases[] = {
      {"position report inside the wait", false, "", 1, "\x1b[12;40R", true, ""},
      {"report after the wait stays for input", false, "", 3, "\x1b[12;40R", false,
       "\x1b[12;40R"},
      {"characters before the bracket", false, "", 1, "ab\x1b[5;1R", true, ""},
      {"reply without a bracket is consumed", false, "", 1, "xyz", false, ""},
      {"bracket typed before the probe is flushed", false, "[", -1, "", false, ""},
      {"no reply keeps an earlier detection", true, "", -1, "", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    consoleState.ansiDetected = c.before;
    serial.sent.clear();
    serial.incoming.clear();
    // Typed before the probe, so a bracket left here must be flushed and not taken for the start
    // of a reply.
    serial.Type(c.stale);
    if (c.replyAfter >= 0) clock.At(c.replyAfter, [&] { serial.Type(c.reply); });
    DetectAnsi();
    EXPECT_EQ(consoleState.ansiDetected, c.detected);
    EXPECT_EQ(Visible(serial.sent), "\\e[6n");
    // Moves past the late reply at 3 seconds, so that it has arrived before the line is inspected
    // and while the case that the callback refers to is still in scope.
    clock.Advance(5);
    EXPECT_EQ(Visible(std::string(serial.incoming.begin(), serial.incoming.end())),
              Visible(c.left));
  }
}

// The caller's line behind a charset layer for as long as it lives.
struct LayeredLine {
  LayeredLine(FakeSerialLine& fake, CallerCharset charset) : line(fake, charset) {
    // Copies the current services and replaces the serial line alone, so the clock and the rest
    // stay as the fixture installed them.
    Services services = CurrentServices();
    previous = services.serial;
    services.serial = &line;
    InstallServices(services);
  }
  // Runs before the line member is destroyed, so the installed services never point at a dead
  // line.
  ~LayeredLine() {
    Services services = CurrentServices();
    services.serial = previous;
    InstallServices(services);
  }
  CharsetLine line;
  SerialLine* previous;
};

TEST_F(ScreenControlTest, Utf8ProbeAfterTheAnsiProbe) {
  // The second probe sends the two UTF-8 bytes of one accented letter from column 1 and asks for
  // the position. A UTF-8 terminal draws one character and reports column 2, a single-byte one
  // draws two and reports column 3. The closing return, two blanks and return wipe the letters.
  const std::string kBothProbes = "\x1b[6n\r\xC3\xA9\x1b[6n\r  \r";
  struct {
    const char* name;
    // In the case with noise, the "z" breaks off the first report, and the pieces after it form a
    // complete one for row 12, column 2.
    std::vector<std::string> reply;  // pieces, a quarter second apart
    bool utf8;
  } cases[] = {
      {"column 2: UTF-8", {"\x1b[3;2R"}, true},
      {"column 3: single-byte", {"\x1b[3;3R"}, false},
      {"a column the probe cannot give", {"\x1b[3;1R"}, false},
      {"no reply", {}, false},
      {"in pieces after noise and a broken report", {"x\x1b[3", "z\x1b[", "12;", "2R"}, true},
      {"a report cut short", {"\x1b[3;"}, false},
      {"keys typed after the report", {"\x1b[3;2Rabc"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayeredLine layered(serial, CallerCharset::Auto);
    consoleState.ansiDetected = false;
    serial.sent.clear();
    serial.incoming.clear();
    clock.Set(10, 0);
    clock.At(1, [&] { serial.Type("\x1b[12;40R"); });
    for (size_t i = 0; i < c.reply.size(); ++i) {
      // The first wait ends at 36 / 18.2, about 1.98 seconds, so pieces from 2.25 on belong to the
      // second probe. The index is captured by value because the callback runs after the loop has
      // moved on.
      clock.At(2.25 + 0.25 * i, [&, i] { serial.Type(c.reply[i]); });
    }
    DetectAnsi();
    EXPECT_TRUE(consoleState.ansiDetected);
    EXPECT_EQ(Visible(serial.sent), Visible(kBothProbes));
    EXPECT_EQ(CallerGetsUtf8(), c.utf8);
    // Detection must settle the question even without a usable report, and then the answer is
    // single-byte.
    EXPECT_FALSE(CallerCharsetUndecided());
    // Keys that arrive together with the report, such as "abc", are dropped as well.
    EXPECT_TRUE(serial.incoming.empty());
    // The first probe's 2 counted seconds, then at most 2 more.
    EXPECT_LE(clock.elapsed, 2 * 18 / 18.2 + 2 + 1e-9);
    if (c.utf8) {
      EXPECT_LT(clock.elapsed, 3.5);  // the report ends the wait
    }
  }
}

TEST_F(ScreenControlTest, NoUtf8ProbeUnlessAutoFindsAnAnsiTerminal) {
  // A charset fixed in advance needs no second probe even when the terminal answers the first, and
  // with Auto a silent terminal is not asked again.
  struct {
    const char* name;
    CallerCharset charset;
    bool answersAnsi;
    std::string sent;
  } cases[] = {{"auto, plain terminal", CallerCharset::Auto, false, "\x1b[6n"},
               {"code page 437", CallerCharset::Cp437, true, "\x1b[6n"},
               {"UTF-8 by choice", CallerCharset::Utf8, true, "\x1b[6n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayeredLine layered(serial, c.charset);
    serial.sent.clear();
    if (c.answersAnsi) clock.At(1, [&] { serial.Type("\x1b[12;40R"); });
    DetectAnsi();
    EXPECT_EQ(Visible(serial.sent), Visible(c.sent));
    EXPECT_EQ(CallerGetsUtf8(), c.charset == CallerCharset::Utf8);
  }
}

TEST_F(ScreenControlTest, LocalCallIsAnsiWithoutAProbe) {
  LayeredLine layered(serial, CallerCharset::Auto);
  callerRecord.localMode = true;
  DetectAnsi();

  EXPECT_TRUE(consoleState.ansiDetected);
  EXPECT_EQ(serial.sent, "");
  // No time may be spent waiting, since a local call has no remote terminal to answer.
  EXPECT_EQ(clock.slept, 0);
}

}  // namespace
}  // namespace lintel
