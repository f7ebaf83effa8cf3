// A remote caller walks the main menu: help, the volume viewer with its page
// pause and the answers it must not open, a wrong key, and the way out.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"

namespace e2e {
namespace {

constexpr std::string_view kMenuPrompt = "Enter The Number Of Your Choice? ";
constexpr std::string_view kVolumePrompt = "Enter Volume Number To View? or < Q > to Quit? >";

// A form feed on a plain terminal, ESC "[2J" on an ANSI one.
bool ClearsTheScreen(std::string_view bytes) { return Has(bytes, "\f") || Has(bytes, "\x1b[2J"); }

constexpr std::string_view kBoxCorner = "\xC9";  // the banner box's top left corner

TEST(MainMenuE2e, HelpViewerWrongKeyAndExit) {
  for (const CallerTerminal& terminal : kCallerTerminals) {
    SCOPED_TRACE(terminal.name);
    DoorDirectory door;
    MakeRemoteCall(door);
    // A listing the caller reaches only through an answer with a dot.
    door.Write("a.b", "NOT A LISTING\r\n");
    DoorRun run(door, {"reelix.cfg"});
    ASSERT_TRUE(run.MeetProbe(terminal.answersProbe));
    ASSERT_TRUE(run.Await(kMenuPrompt));

    // 1: the help file, its pause, then the whole banner again.
    run.Type("1");
    ASSERT_TRUE(run.Await("tape archive restores for callers"));
    ASSERT_TRUE(run.Await("Press <ENTER> to Continue"));
    run.Type("\r");
    ASSERT_TRUE(run.Await(kMenuPrompt));
    EXPECT_TRUE(ClearsTheScreen(run.segment()));
    EXPECT_TRUE(Has(run.segment(), kBoxCorner));
    EXPECT_TRUE(Has(run.segment(), "Ver 4.0"));

    // A key that is no choice: only the menu again.
    run.Type("5");
    ASSERT_TRUE(run.Await(kMenuPrompt));
    EXPECT_TRUE(Has(Visible(run.segment()), "(1) Help With Reelix V4.0?"));
    EXPECT_TRUE(Has(Visible(run.segment()), "(4) Exit Door?"));
    EXPECT_FALSE(ClearsTheScreen(run.segment())) << Printable(run.segment());
    EXPECT_FALSE(Has(run.segment(), kBoxCorner));
    EXPECT_FALSE(Has(run.segment(), "Ver 4.0"));

    // 2: the index, then listing 1 (32 lines) a page of 21 lines at a time.
    run.Type("2");
    ASSERT_TRUE(run.Await("Tape Volume Index"));
    ASSERT_TRUE(run.Await(kVolumePrompt));
    run.Type("1\r");
    ASSERT_TRUE(run.Await("Press <ENTER> to Continue or"));
    EXPECT_TRUE(Has(run.segment(), "UTIL19.ZIP"));
    EXPECT_FALSE(Has(run.segment(), "UTIL20.ZIP"));
    ASSERT_TRUE(run.Await("<E> to Exit"));
    run.Type("\r");
    ASSERT_TRUE(run.Await("Press <ENTER> to Continue"));
    EXPECT_TRUE(ClearsTheScreen(run.segment()));
    EXPECT_TRUE(Has(run.segment(), "UTIL20.ZIP"));
    EXPECT_TRUE(Has(run.segment(), "UTIL30.ZIP"));
    run.Type("\r");
    ASSERT_TRUE(run.Await(kVolumePrompt));
    EXPECT_TRUE(Has(run.segment(), "Tape Volume Index"));

    // Three characters end the answer; none of these may open anything.
    for (const char* volume : {"../", "a.b", "CON"}) {
      SCOPED_TRACE(volume);
      run.Type(volume);
      ASSERT_TRUE(run.Await("File not found!"));
      EXPECT_FALSE(Has(run.segment(), "NOT A LISTING"));
      ASSERT_TRUE(run.Await("Press <ENTER> to Continue"));
      run.Type("\r");
      ASSERT_TRUE(run.Await(kVolumePrompt));
    }

    // q and ENTER: back to the banner; 4: the goodbye and the end.
    run.Type("q\r");
    ASSERT_TRUE(run.Await(kMenuPrompt));
    EXPECT_TRUE(Has(run.segment(), "Ver 4.0"));
    run.Type("4");
    ASSERT_TRUE(run.Await("Thank you for using Reelix"));
    EXPECT_TRUE(run.ExitsWith(0));
  }
}

}  // namespace
}  // namespace e2e
