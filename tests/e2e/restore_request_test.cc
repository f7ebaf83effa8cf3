// A remote caller asks for a restore: the request reaches the restore log,
// the batch (as plain arguments, never through a shell) and the drop file
// written back, on an ANSI terminal and on a plain one.
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"

namespace e2e {
namespace {

// Twelve characters, so the last one ends the input; each of ; | > $( ) and
// the blank would mean something to a shell.
const std::string kFile = "a;b|c>$(x) d";

// What an ANSI caller must see of the banner and the menu: where each text
// lands and in which colour ("1;37;40" is white, which colour 7 goes out as).
void ExpectAnsiBannerAndMenu(const std::string& bytes) {
  struct Expected {
    const char* text;
    int row;
    int column;
    const char* colour;
  };
  const Expected kExpected[] = {
      {"\xC9\xCD\xCD", 1, 1, "1;37;40"},  // the box's top left corner and its double line
      {"Ver 4.0", 5, 9, "0;34;46"},       // blue on cyan
      {"(1)", 15, 25, "1;33;40"},
      {" Help With Reelix V4.0?", 15, 28, "1;35;40"},
      {"(2)", 16, 23, "1;33;40"},
      {" View Files Stored On Tape?", 16, 26, "1;31;40"},
      {"(3)", 17, 23, "1;33;40"},
      {" Restore File For Download?", 17, 26, "1;37;40"},
      {"(4)", 18, 31, "1;33;40"},
      {" Exit Door?", 18, 34, "1;34;40"},
      {"Enter The ", 20, 22, "1;35;40"},
  };
  const std::vector<PlacedText> placed = PlaceTexts(bytes);
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(Printable(e.text));
    const PlacedText* found = FindPlaced(placed, e.text);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->row, e.row);
    EXPECT_EQ(found->column, e.column);
    EXPECT_EQ(found->colour, e.colour);
  }
}

void ExpectLogLine(const std::string& log) {
  const std::string start = "SAM SYSOP Restored " + kFile + " vol# 12 on ";
  ASSERT_EQ(log.substr(0, start.size()), start) << Printable(log);
  EXPECT_TRUE(std::regex_match(log.substr(start.size()),
                               std::regex(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d\r\n)")))
      << Printable(log);
}

// Every line goes back as read but the minutes left (line 19, 45 at entry,
// less the minute the call may have crossed) and the conference left for
// the door (line 24), which the door always writes as 0.
void ExpectDropFileWrittenBack(std::vector<std::string> sent, std::vector<std::string> back) {
  ASSERT_EQ(back.size(), 52u);
  EXPECT_TRUE(back[18] == "45" || back[18] == "44") << back[18];
  back[18] = sent[18];
  sent[23] = "0";
  EXPECT_EQ(back, sent);
}

TEST(RestoreRequestE2e, ReachesLogBatchAndDropFileAndEndsTheCall) {
  for (const CallerTerminal& terminal : kCallerTerminals) {
    SCOPED_TRACE(terminal.name);
    DoorDirectory door;
    MakeRemoteCall(door);
    door.SetLine("DOOR.SYS", 19, "45");
    RecordBatchArguments(door);
    const Snapshot before = door.Files();

    DoorRun run(door, {"reelix.cfg"});
    ASSERT_TRUE(run.MeetProbe(terminal.answersProbe));
    const size_t afterProbe = run.mark();
    ASSERT_TRUE(run.Await("Enter The Number Of Your Choice? "));
    if (terminal.answersProbe) ExpectAnsiBannerAndMenu(run.segment());
    run.Type("3");
    ASSERT_TRUE(run.Await("To The BBS For Download? >"));
    run.Type(kFile);
    ASSERT_TRUE(run.Await("Enter Volume Number of File? >"));
    run.Type("12\r");
    ASSERT_TRUE(run.Await("Is This Correct? Y/N >"));
    EXPECT_NE(Visible(run.segment()).find("Your File is " + kFile + " and the Volume # is  12"),
              std::string::npos);
    run.Type("Y");
    const std::string restored = " " + kFile + " Should be restored";
    ASSERT_TRUE(run.Await(restored));
    if (terminal.answersProbe) {
      const std::vector<PlacedText> placed = PlaceTexts(run.segment());
      const PlacedText* message = FindPlaced(placed, restored);
      ASSERT_NE(message, nullptr);
      EXPECT_EQ(message->row, 23);
    }
    // The door shows the result for 8 seconds before the goodbye.
    ASSERT_TRUE(run.Await("Thank you for using Reelix", 15000));
    ASSERT_TRUE(run.ExitsWith(0));

    const std::string afterwards = run.received().substr(afterProbe);
    if (!terminal.answersProbe) {
      EXPECT_EQ(afterwards.find('\x1b'), std::string::npos) << Printable(afterwards);
      // The banner, and the two clears around the restore.
      EXPECT_EQ(std::count(afterwards.begin(), afterwards.end(), '\f'), 3);
    }
    EXPECT_EQ(ChangedFiles(before, door.Files()),
              (std::set<std::string>{"DOOR.SYS", "log.inf", kBatchArguments}));
    ExpectLogLine(door.Read("log.inf"));
    EXPECT_EQ(door.Read(kBatchArguments), kFile + "\nARCHIVE\n12\n");
    ExpectDropFileWrittenBack(CrLfLines(before.at("DOOR.SYS")), CrLfLines(door.Read("DOOR.SYS")));
  }
}

}  // namespace
}  // namespace e2e
