/*
 * Reads a drop file, changes the caller record as a call would, writes it back and compares the
 * whole new file with the lines expected. RoundTrip carries that path for most tests: the reader
 * fills the global callerRecord, a callback edits it, and the writer, which takes no arguments,
 * puts the file back from that same record. The cases pin down which lines follow the record,
 * which go back as the host wrote them, and which take the writer's own form. A separate group
 * checks the number formatting against std::to_chars.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "dropfiles/callinfo_bbs.h"
#include "dropfiles/chain_txt.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/door_sys_fixture.h"
#include "dropfiles/dorinfo_def.h"
#include "dropfiles/drop_file_readers.h"
#include "dropfiles/drop_file_text.h"
#include "dropfiles/sfdoors_dat.h"
#include "dropfiles/text_drop_file_fixtures.h"
#include "lintel/dropfiles/caller_record.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// The lines with three of them replaced.
Lines With3(Lines lines, std::pair<size_t, const char*> a, std::pair<size_t, const char*> b,
            std::pair<size_t, const char*> c) {
  return WithLine(WithLine(WithLine(lines, a.first, a.second), b.first, b.second), c.first, c.second);
}

class TextDropFileWritersTest : public FakePlatformTest {
 protected:
  // Reads the file as the start-up does, lets change adjust the record as
  // the call would, writes it back and returns the file's new text.
  std::string RoundTrip(const std::string& name, DropFileReader reader, void (*writer)(),
                        const Lines& lines, const std::function<void(CallerRecord&)>& change) {
    callerRecord = CallerRecord{};
    callerRecord.dropFilePath = name;
    // Bare LF goes in while the expected texts are joined with CR LF, so a match shows that the
    // writer makes its own line ends and does not copy the file's.
    WriteFile(name, JoinLines(lines, "\n"));
    reader();
    // Derived from the rate before change runs, so that a test can still override it, as the COM0
    // one does.
    callerRecord.localMode = callerRecord.connectRate == "LOCAL";
    change(callerRecord);
    writer();
    return ReadFile(name);
  }
};

TEST_F(TextDropFileWritersTest, CallinfoWritesItsLineTable) {
  std::string text = RoundTrip("CALLINFO.BBS", ReadCallinfoBbs, WriteCallinfoBbs, kCallinfoBbs,
                               [](CallerRecord& r) {
                                 r.securityLevel = 120;
                                 r.timeLeftMinutes = 30;
                                 r.minutesOn = 27;
                               });
  Lines expected = WithLine(WithLine(WithLine(kCallinfoBbs, 4, "120"), 5, "30"), 9, "27");
  EXPECT_EQ(text, JoinLines(expected));
}

TEST_F(TextDropFileWritersTest, CallinfoRatesGoBackAsCodes) {
  struct {
    // Reading turns 0 into 2400 and writing turns 2400 into 0, so a host's plain 2400 comes back
    // as the code. The reader knows no code 6 or "0 ", so these pass through both ways, as does
    // 14400, which has no code.
    const char* read;
    const char* written;
  } cases[] = {{"0", "0"}, {"1", "1"}, {"5", "5"}, {"6", "6"}, {"0 ", "0 "}, {"2400", "0"}, {"14400", "14400"}};
  for (auto c : cases) {
    SCOPED_TRACE(std::string("'") + c.read + "'");
    Lines lines = WithLine(WithLine(kCallinfoBbs, 2, c.read), 5, "0");
    EXPECT_EQ(RoundTrip("CALLINFO.BBS", ReadCallinfoBbs, WriteCallinfoBbs, lines, [](CallerRecord&) {}),
              JoinLines(WithLine(lines, 2, c.written)));
  }
}

TEST_F(TextDropFileWritersTest, CallinfoGoesBackWithAsManyOptionalLinesAsItHad) {
  // 30 lines are the required ones and 36 the full file; each length between must come back
  // without lines added or dropped.
  for (size_t count = 30; count <= 36; ++count) {
    SCOPED_TRACE(count);
    Lines lines = FirstLines(WithLine(kCallinfoBbs, 5, "0"), count);
    EXPECT_EQ(RoundTrip("CALLINFO.BBS", ReadCallinfoBbs, WriteCallinfoBbs, lines, [](CallerRecord&) {}),
              JoinLines(lines));
  }
}

// Line 33 says MNP, but without a line after it the link is not taken as
// error-correcting: the write-back must not add the line that would make it so.
TEST_F(TextDropFileWritersTest, CallinfoOf33LinesStaysWithoutErrorCorrectionOverCalls) {
  Lines lines = FirstLines(WithLine(kCallinfoBbs, 5, "0"), 33);
  ASSERT_EQ(lines[32], "14400/ARQ/V32/MNP");
  for (int call = 1; call <= 3; ++call) {
    SCOPED_TRACE(call);
    std::string back = RoundTrip("CALLINFO.BBS", ReadCallinfoBbs, WriteCallinfoBbs, lines, [](CallerRecord& r) {
      EXPECT_FALSE(r.errorCorrecting);
    });
    EXPECT_EQ(back, JoinLines(lines));
  }
  RoundTrip("CALLINFO.BBS", ReadCallinfoBbs, WriteCallinfoBbs, FirstLines(WithLine(kCallinfoBbs, 5, "0"), 34),
            [](CallerRecord& r) { EXPECT_TRUE(r.errorCorrecting) << "with line 34"; });
}

// The original layout goes back as it came, 31 lines, with CR LF line ends.
TEST_F(TextDropFileWritersTest, DoorSysOfThe31LineLayoutGoesBackWith31Lines) {
  Lines host = FirstLines(DoorSysFixture(), 31);
  callerRecord = CallerRecord{};
  callerRecord.dropFilePath = "DOOR.SYS";
  WriteFile("door.sys", JoinLines(WithLine(host, 10, "john doe"), "\n"));
  // The host's own spelling of the path is kept apart from the upper-case dropFilePath, and the
  // file written is the one it names.
  callerRecord.dropFileGivenPath = "door.sys";
  ReadDoorSys();
  EXPECT_EQ(callerRecord.userName, "john doe");
  callerRecord.timeLeftMinutes = 30;
  callerRecord.securityLevel = 100;
  WriteDoorSys();
  EXPECT_EQ(ReadFile("door.sys"), JoinLines(With3(host, {10, "john doe"}, {15, "100"}, {19, "30"})));
}

TEST_F(TextDropFileWritersTest, ChainWritesItsLineTableWithSecondsInFull) {
  std::string text = RoundTrip("CHAIN.TXT", ReadChainTxt, WriteChainTxt, kChainTxt, [](CallerRecord& r) {
    r.timeLeftMinutes = 600;  // 36000 seconds, beyond 16 bits
    r.minutesOn = 15;
    r.securityLevel = 60;
  });
  Lines expected = WithLine(WithLine(WithLine(kChainTxt, 16, " 36000"), 25, " 900"), 11, " 60");
  EXPECT_EQ(text, JoinLines(expected));
}

TEST_F(TextDropFileWritersTest, ChainMarksALocalCallAndPlainText) {
  std::string text = RoundTrip("CHAIN.TXT", ReadChainTxt, WriteChainTxt, WithLine(kChainTxt, 20, "KB"),
                               [](CallerRecord& r) {
                                 r.timeLeftMinutes = 10;
                                 r.ansiGraphics = false;
                               });
  Lines expected = WithLine(WithLine(WithLine(WithLine(kChainTxt, 20, "KB"), 16, " 600"), 15, "0"), 14, "0");
  EXPECT_EQ(text, JoinLines(expected));
}

TEST_F(TextDropFileWritersTest, DorinfoWritesItsLineTable) {
  std::string text = RoundTrip("DORINFO1.DEF", ReadDorinfoDef, WriteDorinfoDef,
                               WithLine(kDorinfoDef, 1, "  HEART OF GOLD "), [](CallerRecord& r) {
                                 r.securityLevel = 60;
                                 r.timeLeftMinutes = 30;
                               });
  // The expected text starts from the plain fixture, so the padding read around the BBS name must
  // be gone.
  EXPECT_EQ(text, JoinLines(WithLine(WithLine(kDorinfoDef, 11, " 60"), 12, " 30")));
}

TEST_F(TextDropFileWritersTest, DorinfoWithoutLine13StaysAtTwelveLines) {
  Lines twelve = WithLine(FirstLines(kDorinfoDef, 12), 12, " 0");
  EXPECT_EQ(RoundTrip("DORINFO1.DEF", ReadDorinfoDef, WriteDorinfoDef, twelve, [](CallerRecord&) {}),
            JoinLines(twelve));
}

TEST_F(TextDropFileWritersTest, DorinfoLocalCallGetsCom0) {
  std::string text = RoundTrip("DORINFO1.DEF", ReadDorinfoDef, WriteDorinfoDef, WithLine(kDorinfoDef, 12, " 0"),
                               [](CallerRecord& r) { r.localMode = true; });
  EXPECT_EQ(text, JoinLines(WithLine(WithLine(kDorinfoDef, 12, " 0"), 4, "COM0")));
}

TEST_F(TextDropFileWritersTest, SfdoorsWritesItsLineTable) {
  std::string text = RoundTrip("SFDOORS.DAT", ReadSfdoorsDat, WriteSfdoorsDat, WithLine(kSfdoorsDat, 27, "12"),
                               [](CallerRecord& r) {
                                 r.timeLeftMinutes = 30;
                                 r.securityLevel = 60;
                                 r.errorCorrecting = false;
                               });
  Lines expected = WithLine(WithLine(WithLine(kSfdoorsDat, 7, "30"), 11, "60"), 21, "FALSE");
  EXPECT_EQ(text, JoinLines(expected));
}

TEST_F(TextDropFileWritersTest, SfdoorsLocalCallGoesBackAsRateZero) {
  Lines lines = WithLine(WithLine(kSfdoorsDat, 5, "0"), 7, "0");
  EXPECT_EQ(RoundTrip("SFDOORS.DAT", ReadSfdoorsDat, WriteSfdoorsDat, lines, [](CallerRecord&) {}),
            JoinLines(lines));
}

// A text format with a file that comes back byte for byte when the call
// leaves the caller the minutes the host gave.
struct Format {
  const char* name;
  DropFileReader reader;
  void (*writer)();
  Lines lines;
};
const Format kDoorSysFormat{"DOOR.SYS", ReadDoorSys, WriteDoorSys, DoorSysFixture()};
const Format kCallinfoFormat{"CALLINFO.BBS", ReadCallinfoBbs, WriteCallinfoBbs, kCallinfoBbs};
// The fixture's 3599 would come back as 3540, since the record holds 59 whole minutes, so the
// baseline already starts from 3540.
const Format kChainFormat{"CHAIN.TXT", ReadChainTxt, WriteChainTxt,
                          WithLine(kChainTxt, 16, " 3540")};  // whole minutes of seconds left
const Format kDorinfoFormat{"DORINFO1.DEF", ReadDorinfoDef, WriteDorinfoDef, kDorinfoDef};
const Format kSfdoorsFormat{"SFDOORS.DAT", ReadSfdoorsDat, WriteSfdoorsDat, kSfdoorsDat};

// A line of a format written by the host, and what goes back on it.
struct LineBack {
  const Format& format;
  size_t line;
  const char* read;
  const char* written;
};

class LinesBackTest : public TextDropFileWritersTest {
 protected:
  void ExpectLinesBack(const std::vector<LineBack>& cases) {
    for (const LineBack& c : cases) {
      SCOPED_TRACE(testing::Message() << c.format.name << " line " << c.line << " '" << c.read << "'");
      Lines lines = WithLine(c.format.lines, c.line, c.read);
      // Handing back the minutes given at entry keeps the time line as it was, so the line under
      // test is the only difference allowed.
      std::string text = RoundTrip(c.format.name, c.format.reader, c.format.writer, lines,
                                   [](CallerRecord& r) { r.timeLeftMinutes = r.timeLeftAtEntry; });
      EXPECT_EQ(text, JoinLines(WithLine(c.format.lines, c.line, c.written)));
    }
  }
};

TEST(NumberTextTest, PlainDecimalInItsShortestForm) {
  struct {
    double value;
    const char* text;
    // A number that is not negative gets a blank where the minus sign would stand; negative zero
    // prints as 0 and counts as not negative.
    const char* withBlank;
  } cases[] = {{100000, "100000", " 100000"},  {1000000, "1000000", " 1000000"},
               {1e20, "100000000000000000000", " 100000000000000000000"},
               {2.5, "2.5", " 2.5"},            {5000.5, "5000.5", " 5000.5"},
               {0.1, "0.1", " 0.1"},            {1e-7, "0.0000001", " 0.0000001"},
               {-1, "-1", "-1"},                {-100000, "-100000", "-100000"},
               {0, "0", " 0"},                  {-0.0, "0", " 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberText(c.value), c.text);
    EXPECT_EQ(NumberWithBlank(c.value), c.withBlank);
  }
  EXPECT_EQ(NumberText(1.7976931348623157e308).size(), 309u);
}

// The standard library's shortest plain form is the reference: the largest
// and smallest doubles, values whose shortest digits sit at a rounding
// boundary, and doubles of every magnitude drawn from their bits.
TEST(NumberTextTest, MatchesTheStandardShortestPlainFormOfAnyDouble) {
  auto reference = [](double value) {
    char text[400];
    return std::string(text, std::to_chars(text, text + sizeof text, value,
                                           std::chars_format::fixed).ptr);
  };
  // 9007199254740993 is 2^53 + 1, which no double holds, so it is stored as a neighbour and must
  // print as that one. Infinity and NaN are listed by hand because the random draw below skips
  // them.
  std::vector<double> values = {5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                                0.3, 1.0 / 3, 2.0 / 3, 9007199254740993.0, 123456789012345678.0,
                                1e23, 9.999999999999999e22, 5e-7, 0.000123, 1e15, 1e16, 1e17,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // A fixed seed gives the same doubles on each run, so a failure can be repeated. Random bits
  // spread the exponents evenly, where numbers drawn evenly from a range would be almost all
  // large.
  std::mt19937_64 bits(22);
  while (values.size() < 20000) {
    double value = std::bit_cast<double>(bits());
    if (std::isfinite(value)) values.push_back(value);
  }
  for (double value : values) {
    SCOPED_TRACE(reference(value));
    EXPECT_EQ(NumberText(value), reference(value));
    EXPECT_EQ(NumberText(-value), reference(-value));
  }
}

TEST_F(LinesBackTest, WholeNumbersGoBackInPlainDecimal) {
  // Values from 100000 up must not turn into an exponent form such as 1e+06. The CHAIN.TXT and
  // DORINFO1.DEF lines have a leading blank on both sides because their writers add one.
  ExpectLinesBack({
      {kDoorSysFormat, 15, "1000000", "1000000"},  // security level
      {kDoorSysFormat, 30, "100000", "100000"},
      {kDoorSysFormat, 31, "1000000", "1000000"},
      {kDoorSysFormat, 48, "100000", "100000"},
      {kDoorSysFormat, 49, "1000000", "1000000"},
      {kCallinfoFormat, 14, "1000000", "1000000"},
      {kCallinfoFormat, 15, "100000", "100000"},
      {kCallinfoFormat, 16, "100000", "100000"},
      {kChainFormat, 26, " 100000", " 100000"},
      {kChainFormat, 28, " 1000000", " 1000000"},
      {kDorinfoFormat, 11, " 100000", " 100000"},
      {kSfdoorsFormat, 8, "1000000", "1000000"},
      {kSfdoorsFormat, 28, "100000", "100000"},
      {kSfdoorsFormat, 29, "1000000", "1000000"},
      {kSfdoorsFormat, 30, "100000", "100000"},
  });
}

// Fields the door only carries back: a number that does not fit its field
// is no error, and goes back as the host wrote it.
TEST_F(LinesBackTest, CarriedNumbersThatDoNotFitGoBackAsWritten) {
  // Each value is past the range of its field: 32768 and -32769 for 16 bits, 3000000000 for 32,
  // 1e999 for a double. The same kind of value on a line the door works with, such as the minutes
  // left, raises an overflow error instead.
  ExpectLinesBack({
      {kDoorSysFormat, 21, "40000", "40000"},
      {kDoorSysFormat, 30, "1e999", "1e999"},
      {kDoorSysFormat, 31, "1e999", "1e999"},
      {kDoorSysFormat, 41, "-32769", "-32769"},
      {kDoorSysFormat, 42, "32768", "32768"},
      {kDoorSysFormat, 46, "32768", "32768"},  // what two hosts write on every call
      {kDoorSysFormat, 47, "32768", "32768"},
      {kDoorSysFormat, 48, "1e999", "1e999"},
      {kDoorSysFormat, 49, "1e999", "1e999"},
      {kDoorSysFormat, 51, "32768", "32768"},
      {kDoorSysFormat, 52, "32768", "32768"},
      {kCallinfoFormat, 13, "32768", "32768"},
      {kCallinfoFormat, 14, "1e999", "1e999"},
      {kCallinfoFormat, 15, "1e999", "1e999"},
      {kCallinfoFormat, 16, "1e999", "1e999"},
      {kCallinfoFormat, 23, "32768", "32768"},
      {kChainFormat, 10, " 32768", " 32768"},
      {kChainFormat, 13, " 32768", " 32768"},
      {kChainFormat, 24, " 3000000000", " 3000000000"},
      {kChainFormat, 26, " 1e999", " 1e999"},
      {kChainFormat, 28, " 1e999", " 1e999"},
      {kSfdoorsFormat, 8, "3000000000", "3000000000"},
      {kSfdoorsFormat, 14, "32768", "32768"},
      {kSfdoorsFormat, 15, "3000000000", "3000000000"},
      {kSfdoorsFormat, 16, "3000000000", "3000000000"},
      {kSfdoorsFormat, 25, "32768", "32768"},
      {kSfdoorsFormat, 26, "32768", "32768"},
      {kSfdoorsFormat, 28, "1e999", "1e999"},
      {kSfdoorsFormat, 29, "1e999", "1e999"},
      {kSfdoorsFormat, 30, "1e999", "1e999"},
  });
}

TEST_F(LinesBackTest, CarriedNumbersThatFitGoBackInTheWritersForm) {
  // A number that does fit goes through the field, so its text is rebuilt: "0032" loses its zeros,
  // "24 lines" keeps only the number, 7.4 becomes 7, and CHAIN.TXT gains the leading blank. 32767
  // is the largest value that still fits a 16-bit line.
  ExpectLinesBack({
      {kDoorSysFormat, 46, "0032", "32"},
      {kDoorSysFormat, 46, "32767", "32767"},
      {kCallinfoFormat, 23, "24 lines", "24"},
      {kChainFormat, 10, "24", " 24"},
      {kSfdoorsFormat, 25, "7.4", "7"},
  });
}

// Lines the door only carries go back as the host wrote them, call after
// call; a two-digit last-call date goes back as mm-dd-yy.
TEST_F(LinesBackTest, DoorSysParityAndLastCallDateOverThreeCalls) {
  const LineBack cases[] = {
      {kDoorSysFormat, 3, "8N1", "8N1"},        {kDoorSysFormat, 3, "7E1", "7E1"},
      {kDoorSysFormat, 3, "N81", "N81"},        {kDoorSysFormat, 3, "", ""},
      {kDoorSysFormat, 3, "99999", "99999"},    {kDoorSysFormat, 3, "8", "8"},
      {kDoorSysFormat, 17, "", ""},             {kDoorSysFormat, 17, "3/15/94", "3/15/94"},
      {kDoorSysFormat, 17, "2024-03-10", "2024-03-10"},
      {kDoorSysFormat, 17, "Never.", "Never."}, {kDoorSysFormat, 17, "03-15-1994", "03-15-1994"},
      {kDoorSysFormat, 17, "03/15/94", "03-15-94"},
      {kDoorSysFormat, 17, "03.15.94", "03-15-94"},
      {kDoorSysFormat, 17, "03-15-94", "03-15-94"},
  };
  for (const LineBack& c : cases) {
    Lines lines = WithLine(c.format.lines, c.line, c.read);
    for (int call = 1; call <= 3; ++call) {
      SCOPED_TRACE(testing::Message() << "line " << c.line << " '" << c.read << "', call " << call);
      std::string text = RoundTrip(c.format.name, c.format.reader, c.format.writer, lines,
                                   [](CallerRecord& r) { r.timeLeftMinutes = r.timeLeftAtEntry; });
      EXPECT_EQ(text, JoinLines(WithLine(c.format.lines, c.line, c.written)));
      // The next call reads what this one wrote, so the rewritten form must itself be stable:
      // 03/15/94 becomes 03-15-94 on the first call and stays so.
      lines = WithLine(c.format.lines, c.line, c.written);
    }
  }
}

// WWIV writes a CHAIN.TXT of 37 lines; any format's lines after its last
// go back as they came, blank ones too.
TEST_F(LinesBackTest, LinesAfterAFormatsLastGoBackAsRead) {
  // A blank line and one with outer blanks are included because plain text alone would not show a
  // writer that drops the one or trims the other.
  const Lines after = {"line a", "", "  spaced  ", "x"};
  for (const Format* format : {&kDoorSysFormat, &kCallinfoFormat, &kChainFormat, &kDorinfoFormat, &kSfdoorsFormat}) {
    SCOPED_TRACE(format->name);
    Lines lines = format->lines;
    lines.insert(lines.end(), after.begin(), after.end());
    EXPECT_EQ(RoundTrip(format->name, format->reader, format->writer, lines,
                        [](CallerRecord& r) { r.timeLeftMinutes = r.timeLeftAtEntry; }),
              JoinLines(lines));
  }
}

TEST_F(TextDropFileWritersTest, ACarriedNumberThatDoesNotFitReadsAsZero) {
  callerRecord.dropFilePath = "DOOR.SYS";
  WriteFile("DOOR.SYS", JoinLines(WithLine(DoorSysFixture(), 46, "32768")));
  ReadDoorSys();
  // 32768 is one past what the field holds, so the record shows 0. The line still has to be
  // consumed, or the one after it would land in the wrong field.
  EXPECT_EQ(callerRecord.dailyFileLimit, 0);
  EXPECT_EQ(callerRecord.filesDownloadedToday, 2) << "the next line as the host wrote it";
}

}  // namespace
}  // namespace lintel
