/*
 * Checks the writers for the text drop files CALLINFO.BBS, CHAIN.TXT, DORINFO1.DEF and
 * SFDOORS.DAT, line by line. Each test sends a fixture through RoundTrip, which reads it into the
 * shared callerRecord, lets the test alter the record and writes the file again. The result is
 * compared with the same fixture after replacing just the lines that should differ, so an
 * unexpected change in another line fails too. Line numbers count from 1.
 */
#include <gtest/gtest.h>

#include <functional>

#include "dropfiles/caller_record.h"
#include "dropfiles/drop_file_readers.h"
#include "dropfiles/text_drop_file_fixtures.h"
#include "lifecycle/write_back.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class TextDropFileWritersTest : public FakePlatformTest {
 protected:
  // Reads the file as the start-up does, lets change adjust the record as
  // the call would, writes it back and returns the file's new text.
  std::string RoundTrip(const std::string& name, DropFileReader reader, void (*writer)(),
                        const Lines& lines, const std::function<void(CallerRecord&)>& change) {
    // The record is shared by all tests, so it is cleared before the path is set; the other order
    // would lose the path.
    callerRecord = CallerRecord{};
    callerRecord.dropFilePath = name;
    WriteFile(name, JoinLines(lines, "\n"));
    reader();
    // Derived after the reader has filled connectRate and before the change runs, so that a test
    // can still override it.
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

// A rate of 2400 is written as its code 0, while 14400 goes back as the number itself. "0 " keeps
// its trailing blank.
TEST_F(TextDropFileWritersTest, CallinfoRatesGoBackAsCodes) {
  struct {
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

TEST_F(TextDropFileWritersTest, CallinfoOfThirtyLinesGoesBackWithAllThirtySix) {
  Lines thirty = FirstLines(WithLine(kCallinfoBbs, 5, "0"), 30);
  Lines expected = thirty;
  expected.insert(expected.end(), {"", "", "", "", "1", ""});
  EXPECT_EQ(RoundTrip("CALLINFO.BBS", ReadCallinfoBbs, WriteCallinfoBbs, thirty, [](CallerRecord&) {}),
            JoinLines(expected));
}

TEST_F(TextDropFileWritersTest, ChainWritesItsLineTableWithSecondsInFull) {
  std::string text = RoundTrip("CHAIN.TXT", ReadChainTxt, WriteChainTxt, kChainTxt, [](CallerRecord& r) {
    r.timeLeftMinutes = 600;  // 36000 seconds, beyond 16 bits
    r.minutesOn = 15;
    r.securityLevel = 60;
  });
  // Times are in seconds here: 600 * 60 = 36000 and 15 * 60 = 900. Numbers are written with a
  // leading blank.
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
  EXPECT_EQ(text, JoinLines(WithLine(WithLine(kDorinfoDef, 11, " 60"), 12, " 30")));
}

TEST_F(TextDropFileWritersTest, DorinfoWithoutLine13StaysAtTwelveLines) {
  Lines twelve = WithLine(FirstLines(kDorinfoDef, 12), 12, " 0");
  EXPECT_EQ(RoundTrip("DORINFO1.DEF", ReadDorinfoDef, WriteDorinfoDef, twelve, [](CallerRecord&) {}),
            JoinLines(twelve));
}

TEST_F(TextDropFileWritersTest, DorinfoLocalCallGetsCom0) {
  // Set in the change, because the rate in this fixture does not make the call local.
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

}  // namespace
}  // namespace lintel
