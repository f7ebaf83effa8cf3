// The example door, built from the installed kit by
// tests/packaging/kit_test.sh (which names it in TOPTEN_BINARY), run as a
// host runs it for a remote caller: the game played to the end, its score in the shared list, the
// bulletin written and shown, and the tune sent only to a caller who said
// yes to music.
#include <cstdlib>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "e2e/door_directory.h"
#include "e2e/door_run.h"

namespace e2e {
namespace {

// Plays the number game by halving, as the door answers Higher or Lower.
testing::AssertionResult GuessTheNumber(DoorRun& run) {
  int low = 1, high = 100;
  for (int tries = 1; tries <= 7; ++tries) {
    if (auto asked = run.Await("Try " + std::to_string(tries) + " of 7: "); !asked) return asked;
    const int guess = (low + high) / 2;
    run.Type(std::to_string(guess) + "\r");
    if (auto told = run.Await("\r\n"); !told) return told;
    if (auto told = run.Await("."); !told) return told;
    const std::string& answer = run.segment();
    if (answer.find("Got it") != std::string::npos) return testing::AssertionSuccess();
    if (answer.find("Higher") != std::string::npos) low = guess + 1;
    if (answer.find("Lower") != std::string::npos) high = guess - 1;
  }
  return testing::AssertionFailure() << "not found in seven tries";
}

TEST(TopTenDoorE2e, ScoresTheGameWritesAndShowsTheBulletinAndPlaysOnlyWhenAsked) {
  const struct {
    const char* answer;
    int tunes;
  } cases[] = {{"y", 2}, {"n", 0}};
  const char* topten = std::getenv("TOPTEN_BINARY");
  ASSERT_NE(topten, nullptr) << "TOPTEN_BINARY names the door built from the installed kit";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    DoorDirectory door;
    MakeRemoteCall(door);
    door.Write("topten.cfg", "DOOR.SYS\r\nDemo BBS\r\nSam\r\nSysop\r\n");
    DoorRun run(door, {"topten.cfg"}, {.program = topten});
    ASSERT_TRUE(run.MeetProbe(true));
    ASSERT_TRUE(run.Await("Do you want music (Y/N)? "));
    run.Type(c.answer);
    ASSERT_TRUE(GuessTheNumber(run));
    ASSERT_TRUE(run.Await("Press <ENTER> to Continue"));
    run.Type("\r");
    ASSERT_TRUE(run.Await("Top Ten Guessers"));
    ASSERT_TRUE(run.Await("SAM SYSOP"));
    ASSERT_TRUE(run.Await("Press <ENTER> to Continue"));
    run.Type("\r");
    ASSERT_TRUE(run.ExitsWith(0));

    const std::string list = door.Read("TOPTEN.DAT");
    EXPECT_TRUE(std::regex_match(list, std::regex("[1-7]00 SAM SYSOP\n"))) << list;
    const std::string bulletin = door.Read("TOPTEN.BUL");
    EXPECT_NE(bulletin.find("{Top Ten Guessers{\r\n"), std::string::npos) << bulletin;
    EXPECT_NE(bulletin.find("@ 1.@  SAM SYSOP"), std::string::npos) << bulletin;

    int tunes = 0;
    const std::string& sent = run.received();
    for (size_t at = sent.find("\x1b[M"); at != std::string::npos;
         at = sent.find("\x1b[M", at + 1)) {
      EXPECT_EQ(sent.substr(at, 22), "\x1b[M T180 L8 O3 CEG>C4\x0e");
      ++tunes;
    }
    EXPECT_EQ(tunes, c.tunes);
  }
}

}  // namespace
}  // namespace e2e
