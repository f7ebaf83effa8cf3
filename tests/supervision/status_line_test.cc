/*
 * Checks the two bottom rows of the local screen, which show either the status line or the sysop's
 * key help. The fixture puts one known call into the global caller record and fixes the clock; a
 * test changes the fields it is about, draws with ShowStatusLine or ToggleKeyHelp, and reads text
 * and attributes back from LocalScreen(). Screen and records are shared by the cases of a table,
 * so many loops refill the rows or reset a flag first. Rows 1 to 23 belong to the door and must
 * survive the drawing.
 */
#include "supervision/status_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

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

// Cell attributes: foreground in bits 0-3, background in 4-6, blink in bit 7.
constexpr uint8_t kNodeAttr = 0x4E;   // 14 on 4
// The background 7 sits in bits 4-6, giving 0x70.
constexpr uint8_t kPlainAttr = 0x70;  // 0 on 7
// Colour 16 is 0 with blink: the low four bits stay 0 and bit 7 is set, so 0x70 becomes 0xF0.
constexpr uint8_t kBlinkAttr = 0xF0;  // 16 on 7

// An 80-column row with each text placed at its 1-based column.
std::string Row(std::initializer_list<std::pair<int, std::string>> fields) {
  // Fields are laid down in order, so a later one overwrites an earlier one where they overlap. A
  // text reaching past column 80 would lengthen the row and make a comparison fail.
  std::string row(80, ' ');
  for (const auto& [column, text] : fields) row.replace(column - 1, text.size(), text);
  return row;
}

void ExpectAttr(int row, int first, int last, uint8_t attr) {
  // Both ends are included, and columns count from 1 as on the screen.
  for (int c = first; c <= last; ++c) {
    EXPECT_EQ(LocalScreen().At(row, c).attr, attr) << "row " << row << " column " << c;
  }
}

// Marks whole rows beforehand, so that a cell the drawing skips or wrongly touches can be told
// from one it wrote.
void FillRows(int first, int last, uint8_t ch, uint8_t attr) {
  for (int r = first; r <= last; ++r) {
    for (int c = 1; c <= 80; ++c) LocalScreen().Put(r, c, ch, attr);
  }
}

// Every character and attribute of the local screen.
std::string Snapshot() {
  // Two bytes a cell, row after row: row r begins at byte (r - 1) * 160, and the whole screen
  // takes 4000 bytes.
  std::string cells;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      cells += static_cast<char>(LocalScreen().At(r, c).ch);
      cells += static_cast<char>(LocalScreen().At(r, c).attr);
    }
  }
  return cells;
}

// In code page 437 the bytes 24 to 27 are the arrows up, down, right and left. The constructor's
// first argument is the repeat count.
const std::string kUp(1, 24), kDown(1, 25), kRight(1, 26), kLeft(1, 27);
// Both key texts are 77 characters long. With the two-column node field before them they end at
// column 79.
const std::string kPcboardKeys = "ALT-N = NEXT   ALT-X = DOS    " + kUp + " = Time+   " + kDown +
                                 " = Time-   " + kRight + " = Level+   " + kLeft + " = Level-";
const std::string kOtherKeys = " " + kUp + " = Add Time     " + kDown + " = Subtract Time     " +
                               kRight + " = Add Level     " + kLeft + " = Subtract Level ";
// The blanks inside the brackets fall at columns 12, 24 and 47, where the switch letters are laid
// over this text.
const std::string kFunctionKeys =
    "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat";

// A remote PCBoard call at 14:30, on for 20 minutes, 10 of them in the door,
// with 30 minutes left.
class StatusLineTest : public FakePlatformTest {
 protected:
  // The minutes on come from logonMinute, 14:30 less 14:10, and the time left from the entry value
  // less the minutes in the door, 40 - 10. Both depend on the fixed clock, so a test that moves
  // the clock must change these fields too.
  StatusLineTest() {
    clock.Set(14, 30);
    doorSettings = {"Reelix", " V4.0"};
    CallerRecord& r = callerRecord;
    r.statusLineOn = true;
    r.dropFileKind = DropFileKind::PcboardSys;
    r.nodeNumber = 5;
    r.connectRate = "2400";
    r.errorCorrecting = true;
    r.userName = "JOHN DOE";
    r.sysopNextFlag = "*";
    r.logonTimeText = "14:10";
    r.logonMinute = 14 * 60 + 10;
    r.doorStartMinute = 14 * 60 + 20;
    r.timeLeftAtEntry = 40;
    r.lastCallDate = "03-14-94";
    r.securityLevel = 110;
    r.timesOn = 123;
    r.uploads = 4;
    r.downloads = 17;
    consoleState.ansiDetected = true;
    SerialOpen(1, 0, 8, 0, 0, 2);
  }

  // The node number is padded to two columns. Columns 71 to 73 hold the minutes on, followed
  // directly by the sysop-next flag and the logon time.
  const std::string kRow24 = Row({{1, "5 (2400E) JOHN DOE"},
                                  {34, "Reelix V4.0"},
                                  {71, " 20"},
                                  {74, "*"},
                                  {75, "14:10"}});
  // The date with its brackets is padded to twelve columns, so the security level starts at column
  // 15. Columns 71 to 73 hold the time left and 75 to 79 the clock.
  const std::string kRow25 = Row({{1, "G"},
                                  {3, "(03-14-94)  "},
                                  {15, "Sec(0)=110"},
                                  {27, "Times On=123  Up:Dn=4:17"},
                                  {60, "HOME=Help"},
                                  {71, " 30"},
                                  {75, "14:30"}});
};

TEST_F(StatusLineTest, DrawsBothRowsInTheirColoursAndSendsNothing) {
  // The door's own cursor position is kept in consoleState; the drawing moves the screen's cursor
  // and must put it back there.
  consoleState.cursorRow = 12;
  consoleState.cursorColumn = 30;
  ShowStatusLine();

  const ScreenModel& screen = LocalScreen();
  EXPECT_EQ(screen.RowText(24), kRow24);
  EXPECT_EQ(screen.RowText(25), kRow25);
  // The node field has two columns of its own colour; the rate's bracket at column 3 already uses
  // the plain one.
  ExpectAttr(24, 1, 2, kNodeAttr);
  ExpectAttr(24, 3, 18, kPlainAttr);
  ExpectAttr(24, 34, 44, kPlainAttr);
  ExpectAttr(24, 71, 73, kPlainAttr);
  ExpectAttr(24, 74, 74, kBlinkAttr);
  ExpectAttr(24, 75, 79, kPlainAttr);
  // These are the columns that hold text; the gaps between the fields are not checked.
  for (auto [first, last] :
       std::initializer_list<std::pair<int, int>>{{1, 1}, {3, 24}, {27, 50}, {60, 68}, {71, 73}, {75, 79}}) {
    ExpectAttr(25, first, last, kPlainAttr);
  }
  EXPECT_EQ(serial.sent, "");
  EXPECT_EQ(screen.row(), 12);
  EXPECT_EQ(screen.column(), 30);
  EXPECT_EQ(screen.windowTop(), 1);
  // With the window ending at row 23, scrolling door output cannot carry the two rows away.
  EXPECT_EQ(screen.windowBottom(), 23);
  EXPECT_EQ(screen.attribute(), 0x07);
}

// A last-call date as the host wrote it fills its field, cut at eight
// characters so that the security level beside it keeps its place.
TEST_F(StatusLineTest, LastCallDateIsClippedToItsField) {
  // The field is eight characters, two brackets and two blanks. A shorter date is padded after its
  // closing bracket, while "2024-03-10" loses its last two characters; the total stays 12, and the
  // ten characters of the security level complete the 22 compared.
  struct {
    const char* date;
    const char* shown;
  } cases[] = {{"", "()          "},           {"Never.", "(Never.)    "},
               {"3/15/94", "(3/15/94)   "},     {"2024-03-10", "(2024-03-)  "},
               {"03-14-94", "(03-14-94)  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    callerRecord.lastCallDate = c.date;
    ShowStatusLine();
    EXPECT_EQ(LocalScreen().RowText(25).substr(2, 22), std::string(c.shown) + "Sec(0)=110");
  }
}

TEST_F(StatusLineTest, NodeFieldWidthAndColour) {
  struct {
    int16_t node;
    std::string field;
    int parenColumn;
  } cases[] = {{5, "5 ", 3}, {12, "12", 3}, {100, "100", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    callerRecord.nodeNumber = c.node;
    ShowStatusLine();
    // The field ends just before the bracket, and "(2400" adds five characters, which makes
    // parenColumn + 4. One and two digits leave the bracket at column 3, while node 100 pushes it
    // to column 4.
    EXPECT_EQ(LocalScreen().RowText(24).substr(0, c.parenColumn + 4), c.field + "(2400");
    ExpectAttr(24, 1, c.parenColumn - 1, kNodeAttr);
    ExpectAttr(24, c.parenColumn, c.parenColumn, kPlainAttr);
  }
}

TEST_F(StatusLineTest, ErrorCorrectingMarkOnlyOnRemoteCalls) {
  struct {
    bool localMode, errorCorrecting;
    std::string rate, shown;
  } cases[] = {{false, true, "14400", "(14400E) JOHN DOE"},
               {false, false, "14400", "(14400) JOHN DOE"},
               {true, true, "LOCAL", "(LOCAL) JOHN DOE"},
               {true, false, "LOCAL", "(LOCAL) JOHN DOE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown + (c.errorCorrecting ? " error-correcting" : ""));
    // Blanked because the cases differ in length: "(14400) JOHN DOE" is one character shorter than
    // the case before it, and the old last letter could remain.
    FillRows(24, 24, ' ', kPlainAttr);
    callerRecord.localMode = c.localMode;
    callerRecord.errorCorrecting = c.errorCorrecting;
    callerRecord.connectRate = c.rate;
    ShowStatusLine();
    // One column beyond the text is compared as well, so a stray mark or a leftover letter is
    // caught.
    EXPECT_EQ(LocalScreen().RowText(24).substr(2, c.shown.size() + 1), c.shown + " ");
  }
}

TEST_F(StatusLineTest, DoorNameCentredOrAfterALongUserName) {
  // The user name starts at column 11 after "5 (2400E) "; "Reelix V4.0" centres
  // at column 34.
  struct {
    int nameLength;
    // The door name has 11 characters, and (80 - 11) / 2 rounds down to 34. A user name of 23 ends
    // at column 33 and still leaves it there. One of 24 ends at column 34, so the door name moves
    // to column 37, two blanks after it; one of 40 ends at column 50 and moves it to 53.
    int doorColumn;
  } cases[] = {{8, 34}, {23, 34}, {24, 37}, {40, 53}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nameLength);
    FillRows(24, 25, ' ', kPlainAttr);
    callerRecord.userName = std::string(c.nameLength, 'N');
    ShowStatusLine();
    std::string row = LocalScreen().RowText(24);
    EXPECT_EQ(row.find("Reelix V4.0"), static_cast<size_t>(c.doorColumn - 1)) << row;
    EXPECT_EQ(row.substr(10, c.nameLength), callerRecord.userName);
  }
}

TEST_F(StatusLineTest, VeryLongUserNameNeitherWrapsNorScrolls) {
  // Each row gets a letter of its own, 'b' to 'x', so a scroll by even one row changes the
  // snapshot.
  for (int r = 1; r <= 23; ++r) FillRows(r, r, static_cast<uint8_t>('a' + r), 0x07);
  // The first 23 rows, at 160 bytes each.
  std::string before = Snapshot().substr(0, 23 * 80 * 2);
  callerRecord.userName = std::string(100, 'L');
  ShowStatusLine();

  EXPECT_EQ(Snapshot().substr(0, 23 * 80 * 2), before);
  // The ten characters before the name leave room for 70 of its 100 letters. The right-hand fields
  // then cover columns 71 to 79, which leaves one letter in column 80 and no room for the door
  // name.
  EXPECT_EQ(LocalScreen().RowText(24),
            Row({{1, "5 (2400E) " + std::string(70, 'L')}, {71, " 20*14:10"}}));
  EXPECT_EQ(LocalScreen().RowText(25), kRow25);
}

TEST_F(StatusLineTest, MinutesOnAndTimeLeftRightAlignedInThreeColumns) {
  struct {
    int minutesOn;
    int16_t timeLeftAtEntry;
    std::string onField, leftField;
  } cases[] = {{0, 7, "  0", "  7"},
               {5, 40, "  5", " 35"},
               {45, 45, " 45", "  0"},
               {120, 100, "120", "  0"},
               {300, 999, "300", "699"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutesOn);
    // Logon and door start are the same moment here, so one number drives both fields. The largest
    // case, 300 minutes, goes back from 14:30 to 9:30 and stays within the day.
    callerRecord.logonMinute = static_cast<int16_t>(14 * 60 + 30 - c.minutesOn);
    callerRecord.doorStartMinute = callerRecord.logonMinute;
    callerRecord.timeLeftAtEntry = c.timeLeftAtEntry;
    ShowStatusLine();
    EXPECT_EQ(LocalScreen().RowText(24).substr(70, 3), c.onField);
    EXPECT_EQ(LocalScreen().RowText(25).substr(70, 3), c.leftField);
  }
}

TEST_F(StatusLineTest, TimesOnFormats) {
  struct {
    int16_t timesOn;
    // A single digit stands between blanks to fill three columns, and a comma comes in from 1,000
    // on. The uploads and downloads follow two blanks after the number, so they start at column 41
    // after "123" but at column 44 after "12,345".
    std::string shown;
  } cases[] = {{12345, "12,345"}, {1234, "1,234"}, {1000, "1,000"}, {999, "999"},
               {123, "123"},      {10, "10"},      {9, " 9 "},      {5, " 5 "},
               {0, " 0 "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timesOn);
    FillRows(25, 25, ' ', kPlainAttr);
    callerRecord.timesOn = c.timesOn;
    ShowStatusLine();
    std::string expected = "Times On=" + c.shown + "  Up:Dn=4:17";
    EXPECT_EQ(LocalScreen().RowText(25).substr(26, expected.size()), expected);
  }
}

TEST_F(StatusLineTest, SysopNextFlagOnlyInPcboardModeAndBlinking) {
  struct {
    DropFileKind kind;
    bool shown;
  } cases[] = {{DropFileKind::PcboardSys, true},
               {DropFileKind::UsersSys, true},
               {DropFileKind::DoorSys, false},
               {DropFileKind::CallinfoBbs, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // A mark in another colour: where the flag does not apply, the cell must be skipped, not
    // blanked, so both the '#' and its attribute must still be there.
    LocalScreen().Put(24, 74, '#', 0x07);
    callerRecord.dropFileKind = c.kind;
    ShowStatusLine();
    Cell flag = LocalScreen().At(24, 74);
    EXPECT_EQ(flag.ch, c.shown ? '*' : '#');
    EXPECT_EQ(flag.attr, c.shown ? kBlinkAttr : 0x07);
    // The blink must stay in column 74 and not run on into the logon time.
    ExpectAttr(24, 75, 79, kPlainAttr);
  }
}

TEST_F(StatusLineTest, TerminalMarkByAnsiDetection) {
  for (bool ansi : {true, false}) {
    SCOPED_TRACE(ansi);
    consoleState.ansiDetected = ansi;
    ShowStatusLine();
    EXPECT_EQ(LocalScreen().At(25, 1).ch, ansi ? 'G' : 'A');
  }
}

TEST_F(StatusLineTest, Utf8MarkBesideTheTerminalMark) {
  struct {
    const char* name;
    CallerCharset charset;
    bool ansi, localMode;
    // The U needs a remote call with UTF-8 settled on. Auto does not count before the probe, and a
    // local call shows none even when the charset is UTF-8.
    std::string start;  // row 25, columns 1 to 3
  } cases[] = {{"code page 437", CallerCharset::Cp437, true, false, "G ("},
               {"UTF-8, ANSI", CallerCharset::Utf8, true, false, "GU("},
               {"UTF-8, plain", CallerCharset::Utf8, false, false, "AU("},
               {"auto before the probe", CallerCharset::Auto, true, false, "G ("},
               {"local call", CallerCharset::Utf8, true, true, "G ("}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillRows(25, 25, ' ', kPlainAttr);
    // ShowStatusLine takes no argument, so it learns the charset through shared state. The object
    // lives for one pass of the loop and must exist while the row is drawn.
    CharsetLine line(serial, c.charset);
    consoleState.ansiDetected = c.ansi;
    callerRecord.localMode = c.localMode;
    ShowStatusLine();
    EXPECT_EQ(LocalScreen().RowText(25).substr(0, 3), c.start);
    ExpectAttr(25, 1, 3, kPlainAttr);
  }
}

TEST_F(StatusLineTest, DisplayOffDrawsNothingButKeepsTheTimeCurrent) {
  callerRecord.statusLineOn = false;
  // Filled with a text and colour that the status line does not use, so that one written cell
  // would change the snapshot.
  FillRows(24, 25, 'x', 0x1F);
  std::string before = Snapshot();
  ShowStatusLine();

  EXPECT_EQ(Snapshot(), before);
  // The times are worked out before the display switch matters: 14:30 less 14:10, 14:30 less
  // 14:20, and 40 less 10.
  EXPECT_EQ(callerRecord.minutesOn, 20);
  EXPECT_EQ(callerRecord.minutesInDoor, 10);
  EXPECT_EQ(callerRecord.timeLeftMinutes, 30);
  EXPECT_EQ(LocalScreen().windowBottom(), 23);
}

TEST_F(StatusLineTest, KeyHelpTextsByDropFileKind) {
  struct {
    DropFileKind kind;
    int16_t node;
    std::string field;
    const std::string& keys;
  } cases[] = {{DropFileKind::PcboardSys, 5, "5 ", kPcboardKeys},
               {DropFileKind::UsersSys, 99, "99", kPcboardKeys},
               {DropFileKind::DoorSys, 5, "5 ", kOtherKeys},
               {DropFileKind::SfdoorsDat, 42, "42", kOtherKeys}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    FillRows(24, 25, 'x', 0x1F);
    // ToggleKeyHelp flips this value, so a 1 left by the case before would bring back the status
    // line instead of the help.
    supervisionState.keyHelpShown = 0;
    callerRecord.dropFileKind = c.kind;
    callerRecord.nodeNumber = c.node;
    ToggleKeyHelp();
    EXPECT_EQ(supervisionState.keyHelpShown, 1);
    // Guards the expected texts themselves: 79 characters leave column 80 for the blank added in
    // the next comparison.
    EXPECT_EQ((c.field + c.keys).size(), 79u);
    EXPECT_EQ(LocalScreen().RowText(24), c.field + c.keys + " ");
    ExpectAttr(24, 1, 2, kNodeAttr);
    ExpectAttr(24, 3, 80, kPlainAttr);
    // The fill used 0x1F, so a plain attribute across all 80 columns shows that the blank parts of
    // the row were drawn too.
    ExpectAttr(25, 1, 80, kPlainAttr);
  }
  EXPECT_EQ(serial.sent, "");
}

TEST_F(StatusLineTest, KeyHelpSwitchStates) {
  struct {
    bool printer, page, alarm;
  } cases[] = {{false, false, false},
               {true, false, false},
               {false, true, false},
               {false, false, true},
               {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.printer << c.page << c.alarm);
    supervisionState.keyHelpShown = 0;
    callerRecord.printerOn = c.printer;
    callerRecord.pageBellOn = c.page;
    callerRecord.callerAlarmOn = c.alarm;
    ToggleKeyHelp();
    // The letters overwrite the blanks between the brackets, because Row places its fields in
    // order.
    std::string expected = Row({{1, kFunctionKeys},
                                {12, c.printer ? "Y" : "N"},
                                {24, c.page ? "Y" : "N"},
                                {47, c.alarm ? "Y" : "N"}});
    EXPECT_EQ(LocalScreen().RowText(25), expected);
  }
}

TEST_F(StatusLineTest, KeyHelpPutsTheCursorBackVisible) {
  consoleState.cursorRow = 12;
  consoleState.cursorColumn = 30;
  // Hidden beforehand, so the visible cursor checked below has to come from ToggleKeyHelp.
  LocalScreen().SetCursorVisible(false);
  ToggleKeyHelp();

  const ScreenModel& screen = LocalScreen();
  EXPECT_EQ(screen.row(), 12);
  EXPECT_EQ(screen.column(), 30);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.windowBottom(), 23);
  EXPECT_EQ(screen.attribute(), 0x07);
}

TEST_F(StatusLineTest, TogglingTwiceGivesTheRowsBackToTheStatusLine) {
  ShowStatusLine();
  ToggleKeyHelp();
  // Makes sure the help really covered the row; otherwise the comparisons below could pass with
  // nothing ever replaced.
  ASSERT_EQ(LocalScreen().RowText(25).substr(0, 11), "  F3=Print[");
  ToggleKeyHelp();

  EXPECT_EQ(supervisionState.keyHelpShown, 0);
  EXPECT_EQ(LocalScreen().RowText(24), kRow24);
  EXPECT_EQ(LocalScreen().RowText(25), kRow25);
  EXPECT_EQ(LocalScreen().windowBottom(), 23);
}

TEST_F(StatusLineTest, StatusLineReplacesTheKeyHelpWholly) {
  ToggleKeyHelp();
  ShowStatusLine();

  // The flag must fall together with the rows. If it stayed 1, the next toggle would redraw the
  // status line instead of opening the help.
  EXPECT_EQ(supervisionState.keyHelpShown, 0);
  EXPECT_EQ(LocalScreen().RowText(24), kRow24);
  EXPECT_EQ(LocalScreen().RowText(25), kRow25);
}

TEST_F(StatusLineTest, KeyHelpWithDisplayOffOnlyFlips) {
  callerRecord.statusLineOn = false;
  FillRows(24, 25, 'x', 0x1F);
  std::string before = Snapshot();

  ToggleKeyHelp();
  // The state changes although nothing is drawn, so the flag alone does not tell that the help can
  // be seen.
  EXPECT_EQ(supervisionState.keyHelpShown, 1);
  EXPECT_EQ(Snapshot(), before);
  ToggleKeyHelp();
  EXPECT_EQ(supervisionState.keyHelpShown, 0);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace lintel
