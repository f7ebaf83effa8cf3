// Callers of the socket-era hosts: a telnet connection handed down at the
// descriptor DOOR32.SYS names, the host's own socket server that the door
// connects to, DOOR32.SYS on standard input and output, and a handle that
// is not open.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"
#include "e2e/door_directory.h"
#include "e2e/door_run.h"
#include "e2e/socket_call.h"

namespace e2e {
namespace {

constexpr std::string_view kMenuPrompt = "Enter The Number Of Your Choice? ";
constexpr std::string_view kVolumePrompt = "Enter Volume Number To View? or < Q > to Quit? >";

// Every line back as the host wrote it, CR LF ended, the minutes left (45
// at entry, less a minute the call may have crossed) as the call left them.
void ExpectDoor32SysWrittenBack(const DoorDirectory& door, const std::string& commType,
                                const std::string& handle) {
  std::vector<std::string> back = CrLfLines(door.Read("door32.sys"));
  ASSERT_EQ(back.size(), 11u) << Printable(door.Read("door32.sys"));
  EXPECT_TRUE(back[8] == "45" || back[8] == "44") << back[8];
  back[8] = "45";
  EXPECT_EQ(back, (std::vector<std::string>{commType, handle, "0", "Demo BBS 1.0", "27", "John Doe",
                                            "Zaphod", "50", "45", "1", "3"}));
}

constexpr int kHandle = 5;

// From the main menu: choice (ending in 3) asks for a restore, the file
// name's keys (in as many writes as given) and the volume's follow; the
// request is shown with `name` and volume 12, confirmed, and the call ends.
void RequestARestore(CallerEnd& call, const std::string& choice,
                     const std::vector<std::string>& nameWrites, const std::string& volume,
                     const std::string& name) {
  call.Type(choice);
  ASSERT_TRUE(call.Await("To The BBS For Download? >"));
  for (const std::string& write : nameWrites) call.Type(write);
  ASSERT_TRUE(call.Await("Enter Volume Number of File? >"));
  call.Type(volume);
  ASSERT_TRUE(call.Await("Is This Correct? Y/N >"));
  EXPECT_TRUE(Has(Visible(call.segment()), "Your File is " + name + " and the Volume # is  12"))
      << Printable(call.segment());
  call.Type("Y");
  ASSERT_TRUE(call.Await("Thank you for using Reelix", 15000));
  ASSERT_TRUE(call.ExitsWith(0));
}

// A port setting that would be refused: the handle, not the setting, is the line.
const SocketCallOptions kHandedDown{.handleAt = kHandle, .environment = {"LINTEL_COM1=/dev/null"}};

TEST(SocketCallerE2e, TelnetCallerOnAHandedDownSocketRestoresAFileNamedAmidCommands) {
  DoorDirectory door;
  WriteDoor32Sys(door, "2", std::to_string(kHandle));
  RecordBatchArguments(door);
  const Snapshot before = door.Files();
  SocketCall call(door, {"reelix.cfg"}, kHandedDown);

  ASSERT_TRUE(call.AwaitBytes(kTelnetOffers));
  EXPECT_EQ(call.segment(), kTelnetOffers) << "the offers come first";
  ASSERT_TRUE(call.MeetProbe(true));
  ASSERT_TRUE(call.Await(kMenuPrompt));
  call.Type("3");
  ASSERT_TRUE(call.Await("To The BBS For Download? >"));
  // AB, a NOP, C, a window size (80 x 24), D, then ENTER as CR LF.
  call.Type(std::string("AB\xff\xf1" "C\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0" "D\r\n", 16));
  ASSERT_TRUE(call.Await("Enter Volume Number of File? >"));
  call.Type(std::string("12\r\0", 4));  // ENTER as CR NUL
  ASSERT_TRUE(call.Await("Is This Correct? Y/N >"));
  EXPECT_TRUE(Has(Visible(call.segment()), "Your File is ABCD and the Volume # is  12"))
      << Printable(call.segment());
  call.Type("Y");
  ASSERT_TRUE(call.Await("ABCD Should be restored"));
  ASSERT_TRUE(call.Await("Thank you for using Reelix", 15000));
  ASSERT_TRUE(call.ExitsWith(0));

  EXPECT_EQ(door.Read(kBatchArguments), "ABCD\nARCHIVE\n12\n");
  EXPECT_EQ(ChangedFiles(before, door.Files()),
            (std::set<std::string>{"door32.sys", "log.inf", kBatchArguments}));
  ExpectDoor32SysWrittenBack(door, "2", std::to_string(kHandle));
}

// Backspace as most terminals send it, code 127, corrects the file name.
TEST(SocketCallerE2e, TelnetCallersDeleteCorrectsAFileName) {
  DoorDirectory door;
  WriteDoor32Sys(door, "2", std::to_string(kHandle));
  RecordBatchArguments(door);
  SocketCall call(door, {"reelix.cfg"}, kHandedDown);

  ASSERT_TRUE(call.MeetProbe(true));
  ASSERT_TRUE(call.Await(kMenuPrompt));
  RequestARestore(call, "3", {"MY FIXX\x7f\x7f", "LE.ZIP\r\n"}, "12\r\n", "MY FILE.ZIP");
  EXPECT_EQ(door.Read(kBatchArguments), "MY FILE.ZIP\nARCHIVE\n12\n");
}

// F1 to F12, the arrows, Home, End, PgUp and PgDn as a telnet caller's
// terminal sends them, at the menu and inside an answer.
TEST(SocketCallerE2e, TelnetCallersKeySequencesChangeNeitherMenuChoiceNorAnswer) {
  const std::string keys =
      "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"
      "\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[5~\x1b[6~\x1b[[A\x1b[[E";
  DoorDirectory door;
  WriteDoor32Sys(door, "2", std::to_string(kHandle));
  RecordBatchArguments(door);
  SocketCall call(door, {"reelix.cfg"}, kHandedDown);

  ASSERT_TRUE(call.MeetProbe(true));
  ASSERT_TRUE(call.Await(kMenuPrompt));
  call.Type(keys);
  call.Type("\x1b[1");  // a sequence in two pieces
  RequestARestore(call, "7~3", {"AB" + keys + "CD\r\n"}, keys + "12\r\n", "ABCD");
  EXPECT_EQ(door.Read(kBatchArguments), "ABCD\nARCHIVE\n12\n");
}

TEST(SocketCallerE2e, TelnetListingSendsByte255DoubledAndAHangUpEndsTheDoor) {
  DoorDirectory door;
  WriteDoor32Sys(door, "2", std::to_string(kHandle));
  door.Write("7", "Volume 7: odd names\r\nNAME\xff.ZIP   1234\r\n");
  const Snapshot before = door.Files();
  SocketCall call(door, {"reelix.cfg"}, kHandedDown);

  ASSERT_TRUE(call.MeetProbe(true));
  ASSERT_TRUE(call.Await(kMenuPrompt));
  call.Type("2");
  ASSERT_TRUE(call.Await(kVolumePrompt));
  call.Type("7\r\n");
  ASSERT_TRUE(call.Await("Press <ENTER> to Continue"));
  EXPECT_TRUE(Has(call.segment(), "NAME\xff\xff.ZIP")) << Printable(call.segment());
  call.Type("\r\n");
  ASSERT_TRUE(call.Await(kVolumePrompt));
  call.Type("q\r\n");
  ASSERT_TRUE(call.Await(kMenuPrompt));

  call.HangUp();
  ASSERT_TRUE(call.ExitsWith(0));
  EXPECT_FALSE(Has(call.received().substr(call.mark()), "Thank you")) << "no goodbye";
  EXPECT_EQ(ChangedFiles(before, door.Files()), std::set<std::string>{"door32.sys"});
  ExpectDoor32SysWrittenBack(door, "2", std::to_string(kHandle));
}

// The host's socket server has done the telnet: bytes pass as they are.
TEST(SocketCallerE2e, TcpLineToTheHostsServerIsPlainBytesAndItsCloseALostCarrier) {
  for (bool hangUp : {false, true}) {
    SCOPED_TRACE(hangUp ? "the host closes the connection" : "the caller leaves by the menu");
    DoorDirectory door;
    MakeRemoteCall(door);
    door.Write("7", "NAME\xff.ZIP\r\n");
    SocketCall call(door, {"reelix.cfg"}, {});

    ASSERT_TRUE(call.MeetProbe(true));
    EXPECT_FALSE(Has(call.segment(), "\xff")) << Printable(call.segment());
    ASSERT_TRUE(call.Await(kMenuPrompt));
    call.Type("2");
    ASSERT_TRUE(call.Await(kVolumePrompt));
    call.Type("7\r");
    ASSERT_TRUE(call.Await("Press <ENTER> to Continue"));
    EXPECT_TRUE(Has(call.segment(), "NAME\xff.ZIP")) << Printable(call.segment());
    call.Type("\r");
    ASSERT_TRUE(call.Await(kVolumePrompt));
    call.Type("q\r");
    ASSERT_TRUE(call.Await(kMenuPrompt));
    ASSERT_TRUE(call.LeaveTheMenu(hangUp));
    ASSERT_TRUE(call.ExitsWith(0));
    EXPECT_EQ(CrLfLines(door.Read("DOOR.SYS")).at(0), "COM1:");
  }
}

TEST(SocketCallerE2e, TcpLineWithoutAServerIsARunTimeError) {
  DoorDirectory door;
  MakeRemoteCall(door);
  door.SetLine("DOOR.SYS", 1, "COM2:");
  // Nothing listens on port 1 of the loopback.
  DoorRun run(door, {"reelix.cfg"}, {.callerOnStdio = false,
                                     .environment = {"LINTEL_COM2=tcp:127.0.0.1:1"}});
  ASSERT_TRUE(run.ExitsWith(1, 15000));
  EXPECT_EQ(run.received(), "");
  EXPECT_TRUE(std::regex_search(door.Read("LINTEL.ERR"), std::regex("ERROR #  57 ")))
      << Printable(door.Read("LINTEL.ERR"));
}

// Handle 0 is standard input and output; a pty the host bridges is no socket,
// so comm type 2 on it is a plain line.
TEST(SocketCallerE2e, Door32SysHandleZeroIsTheCallersPtyOnStandardStreams) {
  DoorDirectory door;
  WriteDoor32Sys(door, "2", "0");
  DoorRun run(door, {"reelix.cfg"}, {.callerOnStdio = true, .environment = {}});
  ASSERT_TRUE(run.MeetProbe(true));
  ASSERT_TRUE(run.Await(kMenuPrompt));
  run.Type("4");
  ASSERT_TRUE(run.Await("Thank you for using Reelix"));
  ASSERT_TRUE(run.ExitsWith(0));
  EXPECT_FALSE(Has(run.received(), "\xff")) << Printable(run.received());
  ExpectDoor32SysWrittenBack(door, "2", "0");
}

// The error trap, before a byte reaches any line: not on the pty that
// LINTEL_COM1 names either.
TEST(SocketCallerE2e, Door32SysHandleThatIsNotOpenIsARunTimeError) {
  DoorDirectory door;
  WriteDoor32Sys(door, "2", "42");
  const Snapshot before = door.Files();
  DoorRun run(door, {"reelix.cfg"});
  ASSERT_TRUE(run.ExitsWith(1, 15000));
  EXPECT_EQ(run.received(), "") << Printable(run.received());
  EXPECT_EQ(ChangedFiles(before, door.Files()), std::set<std::string>{"LINTEL.ERR"});
  EXPECT_TRUE(std::regex_search(door.Read("LINTEL.ERR"), std::regex("ERROR #  57 ")))
      << Printable(door.Read("LINTEL.ERR"));
}

}  // namespace
}  // namespace e2e
