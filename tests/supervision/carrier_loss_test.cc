/*
 * Shows a long listing to a caller whose line is dead from the start or drops during the display,
 * and checks how the door ends. Each case writes a drop file, reads it into the global caller
 * record, opens the port and attaches the carrier event before ShowTextFile, which is expected to
 * leave by throwing ProgramEnd. What was sent, the local notice, the rewritten drop file and the
 * released resources are checked after that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dropfiles/door_sys.h"
#include "dropfiles/door_sys_fixture.h"
#include "lintel/console/console_state.h"
#include "lintel/console/text_file_display.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/run_time_error.h"
#include "platform/machine/events.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "supervision/time_watch.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class CarrierLossTest : public FakePlatformTest {};

int OpenDescriptors() {
  // The iterator's own handle on the directory is counted too, equally in both calls, so the
  // difference between two counts is what matters.
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator{}));
}

TEST_F(CarrierLossTest, WhileATextFileIsShownTheDoorEndsWithoutGoodbyeAndWritesBack) {
  std::string listing;
  for (int i = 0; i < 200; ++i) listing += "line " + std::to_string(i) + "\r\n";
  WriteFile("1", listing);
  struct {
    const char* name;
    bool deadFromTheStart;  // else the caller hangs up at the first page pause
    size_t gatherLimit;     // 0: every send written at once
  } cases[] = {{"the send finds the line dead", true, 0},
               {"hang-up at the page pause", false, 0},
               {"the gathered page finds the line dead", true, kOutputGatherLimit},
               {"hang-up at the page pause, output gathered", false, kOutputGatherLimit}};
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    SetOutputGatherLimit(c.gatherLimit);
    WriteFile("door.sys", DoorSysText(DoorSysFixture()));
    callerRecord = CallerRecord{};
    callerRecord.dropFilePath = "DOOR.SYS";
    callerRecord.bbsSoftwareName = "TestHost";
    clock.Set(10, 40);
    callerRecord.doorStartMinute = 10 * 60 + 40;
    ReadDoorSys();
    SerialOpen(callerRecord.comPort, 0, 8, 0, 0, 2);
    SetCarrierHandler(OnCarrierEvent);
    EnableCarrierEvent(true);
    clock.Advance(5 * 60);
    serial.carrier = !c.deadFromTheStart;
    if (!c.deadFromTheStart) clock.At(1, [this] { serial.carrier = false; });
    serial.TakeSent();
    int descriptors = OpenDescriptors();

    std::string path = "1";
    int16_t pauseAtEnd = 0;
    EXPECT_THROW(ShowTextFile(path, pauseAtEnd), ProgramEnd);

    EXPECT_EQ(serial.sent.find("Thank you"), std::string::npos);
    EXPECT_EQ(LocalScreen().RowText(10).substr(19, 33), "Carrier lost ... Loading TestHost");
    std::vector<std::string> expected = DoorSysFixture();
    // Door entry is at 10:40 and the clock then moves on five minutes, so 45 less 5 gives 40.
    // Apart from the two entries set here, the fixture must come back unchanged.
    expected[18] = "40";  // 45 minutes left at entry, 5 in the door
    expected[23] = "0";
    EXPECT_EQ(ReadFile("door.sys"), DoorSysText(expected));
    EXPECT_EQ(OpenDescriptors(), descriptors) << "the listing is closed";
    EXPECT_FALSE(serial.open) << "the port is handed back";
  }
}

}  // namespace
}  // namespace lintel
