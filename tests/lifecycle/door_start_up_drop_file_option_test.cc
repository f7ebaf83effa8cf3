// The start-up with the drop file named on the command line: that file is
// read, in any case, while the configuration still gives its other lines.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "dropfiles/text_drop_file_fixtures.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_start_up.h"
#include "platform/basics/command_line.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class DropFileOptionTest : public FakePlatformTest {
 protected:
  void StartWith(const std::vector<std::string>& args) {
    SetCommandLine(ParseCommandLine(args));
    DoorStartUp();
  }
};

TEST_F(DropFileOptionTest, TheNodesFileIsReadInsteadOfTheConfiguredOne) {
  ASSERT_EQ(mkdir("node2", 0755), 0);
  WriteFile("node2/door32.sys", JoinLines({"0", "0", "0", "Host 1.0", "1", "Sam Sysop", "Sam", "100",
                                           "60", "1", "2"}, "\n"));
  // Line 1 names a file that does not exist: it must not be opened.
  WriteFile("door.cfg", "missing/DORINFO1.DEF\r\n My Host \r\nA\r\nB\r\nARG,Y\r\n");
  StartWith({"door.cfg", "/4", "--dropfile", "node2/door32.sys"});
  EXPECT_EQ(callerRecord.dropFileGivenPath, "node2/door32.sys") << "opened as the host gave it";
  EXPECT_EQ(callerRecord.dropFileKind, DropFileKind::Door32Sys);
  EXPECT_EQ(callerRecord.nodeNumber, 2);
  EXPECT_TRUE(callerRecord.localMode);
  EXPECT_EQ(callerRecord.comIrq, 4);
  EXPECT_EQ(callerRecord.bbsSoftwareName, "My Host");
  EXPECT_EQ(serial.opens, 0);
  EXPECT_EQ(ReadConfigItem(), "ARG");
}

TEST_F(DropFileOptionTest, ARemoteCallFromTheOptionOpensPortOne) {
  WriteFile("DOOR32.SYS", JoinLines({"2", "0", "38400", "Host", "27", "John Doe", "Zaphod", "50", "45",
                                     "1", "3"}));
  WriteFile("door.cfg", "DOOR.SYS\r\nHost\r\nA\r\nB\r\nARG,Y\r\n");
  StartWith({"--dropfile=./door32.SYS", "door.cfg"});
  EXPECT_FALSE(callerRecord.localMode);
  EXPECT_EQ(serial.lastOpenArguments, (std::vector<int>{1, 0, 8, 0, 0, 2}));
}

}  // namespace
}  // namespace lintel
