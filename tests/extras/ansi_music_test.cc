/*
 * Drives the music question and the sending of tunes over a fake serial line. A typed key answers
 * AskForMusic, MusicWanted reads the kept answer back, and SendMusic sends a tune only after a yes
 * and only if the notation is valid. The tests read what reached the caller with TakeSent, which
 * also empties the record, so later checks see new output alone.
 */
#include "lintel/extras/ansi_music.h"

#include <gtest/gtest.h>

#include <string>

#include "console/print_layout.h"
#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class AnsiMusicTest : public FakePlatformTest {
 protected:
  AnsiMusicTest() {
    callerRecord.statusLineOn = true;
    callerRecord.ansiGraphics = true;
    consoleState.ansiDetected = true;
    SerialOpen(1, 0, 8, 0, 0, 2);
  }

  // Queues the key before asking, so that AskForMusic finds its answer waiting, then throws the
  // prompt away to keep it out of the output a test looks at next.
  bool Answer(const std::string& typed) {
    serial.Type(typed);
    bool wanted = AskForMusic();
    serial.TakeSent();
    return wanted;
  }
};

TEST_F(AnsiMusicTest, TheAnswerIsKeptForTheCallUntilAskedAgain) {
  const struct {
    const char* typed;
    bool wanted;
  } cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"\r", false}, {"x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    serial.Type(c.typed);
    EXPECT_EQ(AskForMusic(), c.wanted);
    EXPECT_NE(serial.TakeSent().find("Do you want music (Y/N)? "), std::string::npos);
    EXPECT_EQ(MusicWanted(), c.wanted);
  }
  // The loop ended on a no, so a yes is set first; only then does the no from Q show that the new
  // answer replaced the old one.
  EXPECT_TRUE(Answer("y"));
  serial.Type("Q");
  AskForMusic("Play a tune? ");
  EXPECT_NE(serial.TakeSent().find("Play a tune? "), std::string::npos);
  EXPECT_FALSE(MusicWanted());
}

TEST_F(AnsiMusicTest, AYesSendsExactlyTheSequenceToTheCallerAndNothingToTheLocalScreen) {
  ASSERT_TRUE(Answer("Y"));
  const std::string screenBefore = LocalScreen().Dump();
  const Cursor cursorBefore{consoleState.cursorRow, consoleState.cursorColumn};

  EXPECT_TRUE(SendMusic("T120 L8 O4 CDEFG>C"));

  EXPECT_EQ(Visible(serial.TakeSent()), Visible("\x1b[MT120 L8 O4 CDEFG>C\x0e"));
  EXPECT_EQ(LocalScreen().Dump(), screenBefore);
  EXPECT_EQ(consoleState.cursorRow, cursorBefore.row);
  EXPECT_EQ(consoleState.cursorColumn, cursorBefore.column);
}

TEST_F(AnsiMusicTest, NothingIsSentWithoutAYes) {
  // Before any question has been put, the answer counts as no.
  EXPECT_FALSE(MusicWanted());
  EXPECT_FALSE(SendMusic("CDE"));
  EXPECT_EQ(serial.TakeSent(), "");
  ASSERT_FALSE(Answer("n"));
  EXPECT_FALSE(SendMusic("CDE"));
  EXPECT_EQ(serial.TakeSent(), "");
}

TEST_F(AnsiMusicTest, OnlyPlayNotationIsATune) {
  // Two literals are split after a hex escape because the next letter, E or D, is itself a hex
  // digit and would be read into it. The tune with a NUL is given its length, 3, or the string
  // would end after C.
  const struct {
    const char* name;
    std::string tune;
    bool valid;
  } cases[] = {
      {"notes, octave, length, tempo", "T120 O3 L4 CDEFGAB", true},
      {"sharps, flats, dots, octave steps", "C#D+E-F8.<G>A", true},
      {"pauses and note numbers", "P4 N37 P16", true},
      {"every mode", "MF MB MN ML MS", true},
      {"lower case", "mf t200 l16 cdec", true},
      {"empty", "", false},
      {"an ESC", "CD\x1b[2JE", false},
      {"byte 14 would end it early", "CD\x0e" "E", false},
      {"a line end", "CD\r\nE", false},
      {"a NUL", std::string("C\0D", 3), false},
      {"M of no mode", "MX C", false},
      {"M at the end", "CDM", false},
      {"a substring call", "XA$;", false},
      {"a variable", "O=I;", false},
      {"a byte above ASCII", "C\xC4" "D", false},
  };
  // One yes serves the whole table, so a tune is refused for its notation and not for want of an
  // answer.
  ASSERT_TRUE(Answer("Y"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValidTune(c.tune), c.valid);
    EXPECT_EQ(SendMusic(c.tune), c.valid);
    std::string sent = serial.TakeSent();
    EXPECT_EQ(Visible(sent), c.valid ? Visible("\x1b[M" + c.tune + "\x0e") : "");
  }
}

}  // namespace
}  // namespace lintel
