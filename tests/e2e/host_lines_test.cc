// The lines hosts really hand a door with DOOR32.SYS: a local comm type with
// the caller's socket on line 2, no handle at all (-1), and a loopback relay
// that the host holds itself; and hosts that pass the door's bytes to a
// telnet caller as they are.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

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
constexpr int kHandle = 5;


// Lines 1 and 2 as the host wrote them, CR LF ended.
void ExpectLinesOneAndTwoWrittenBack(const DoorDirectory& door, const std::string& commType,
                                     const std::string& handle) {
  std::vector<std::string> back = CrLfLines(door.Read("door32.sys"));
  ASSERT_EQ(back.size(), 11u) << Printable(door.Read("door32.sys"));
  EXPECT_EQ(back[0], commType);
  EXPECT_EQ(back[1], handle);
}

// A listing holding byte 255, shown to the caller: the page as received.
std::string ListingWith255(CallerEnd& call, const char* lineEnd) {
  if (!call.Await(kMenuPrompt)) return "no menu";
  call.Type("2");
  if (!call.Await(kVolumePrompt)) return "no volume prompt";
  call.Type(std::string("7") + lineEnd);
  if (!call.Await("Press <ENTER> to Continue")) return "no page";
  std::string page = call.segment();
  call.Type(lineEnd);
  if (!call.Await(kVolumePrompt)) return "no volume prompt after the page";
  call.Type(std::string("q") + lineEnd);
  return page;
}

// A pty of the test's, standing for a terminal the caller is not on (the
// sysop's own, under a host that leaves the door its standard streams).
struct OtherTerminal {
  OtherTerminal() { EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
  ~OtherTerminal() {
    close(master);
    close(slave);
  }
  std::string Drawn() const {
    fcntl(master, F_SETFL, O_NONBLOCK);
    std::string got;
    char chunk[4096];
    for (ssize_t n; (n = read(master, chunk, sizeof chunk)) > 0;) got.append(chunk, n);
    return got;
  }
  int master = -1;
  int slave = -1;
};

// DOOR32.SYS comm type 0 with the caller's socket on line 2, and standard
// streams that no host bridges to it: the caller is on the socket and is
// served as on a telnet line; the file still says local when it goes back.
TEST(HostLinesE2e, LocalDoor32SysWithASocketServesTheCallerOnTheSocket) {
  for (bool onTerminal : {false, true}) {
    for (bool hangUp : {false, true}) {
      SCOPED_TRACE(std::string(onTerminal ? "standard streams on a terminal the test holds"
                                          : "standard streams on /dev/null") +
                   (hangUp ? ", the caller hangs up" : ", the caller leaves by the menu"));
      DoorDirectory door;
      WriteDoor32Sys(door, "0", std::to_string(kHandle));
      const Snapshot before = door.Files();
      OtherTerminal terminal;
      SocketCall call(door, {"reelix.cfg"},
                      {.handleAt = kHandle, .standardStreams = onTerminal ? terminal.slave : -1});
      ASSERT_TRUE(call.AwaitBytes(kTelnetOffers));
      ASSERT_TRUE(call.MeetProbe(true));
      ASSERT_TRUE(call.Await(kMenuPrompt));
      call.Type("2");
      ASSERT_TRUE(call.Await(kVolumePrompt));
      call.Type("q\r\n");
      ASSERT_TRUE(call.Await(kMenuPrompt));
      ASSERT_TRUE(call.LeaveTheMenu(hangUp));
      ASSERT_TRUE(call.ExitsWith(0));
      EXPECT_EQ(hangUp, !Has(call.received(), "Thank you")) << "a goodbye only for a caller who left";
      EXPECT_EQ(ChangedFiles(before, door.Files()), std::set<std::string>{"door32.sys"});
      ExpectLinesOneAndTwoWrittenBack(door, "0", std::to_string(kHandle));
      if (onTerminal) {
        EXPECT_EQ(terminal.Drawn(), "") << "nothing drawn where the caller is not";
      }
    }
  }
}

// Handle -1 names no line: LINTEL_COM1 gives it, the standard streams when
// unset, the host's socket server when it says tcp:.
TEST(HostLinesE2e, Door32SysHandleMinusOneTakesThePortsLine) {
  {
    SCOPED_TRACE("the standard streams");
    DoorDirectory door;
    WriteDoor32Sys(door, "2", "-1");
    DoorRun run(door, {"reelix.cfg"}, {.callerOnStdio = true});
    ASSERT_TRUE(run.MeetProbe(true));
    ASSERT_TRUE(run.Await(kMenuPrompt));
    run.Type("4");
    ASSERT_TRUE(run.Await("Thank you for using Reelix"));
    ASSERT_TRUE(run.ExitsWith(0));
    ExpectLinesOneAndTwoWrittenBack(door, "2", "-1");
  }
  {
    SCOPED_TRACE("tcp: to the host's server");
    DoorDirectory door;
    WriteDoor32Sys(door, "2", "-1");
    SocketCall call(door, {"reelix.cfg"}, {});
    ASSERT_TRUE(call.MeetProbe(true));
    EXPECT_FALSE(Has(call.received(), "\xff")) << "the host's server has done the telnet";
    ASSERT_TRUE(call.Await(kMenuPrompt));
    call.Type("4");
    ASSERT_TRUE(call.Await("Thank you for using Reelix"));
    ASSERT_TRUE(call.ExitsWith(0));
    ExpectLinesOneAndTwoWrittenBack(door, "2", "-1");
  }
}

// A host that relays the call itself holds the socket's other end: the bytes
// are plain, whether it starts the door or a shell does.
TEST(HostLinesE2e, ASocketRelayedByTheHostIsPlainBytes) {
  for (bool underShell : {false, true}) {
    SCOPED_TRACE(underShell ? "started by /bin/sh -c" : "started by the host");
    DoorDirectory door;
    WriteDoor32Sys(door, "2", std::to_string(kHandle));
    door.Write("7", "NAME\xff.ZIP   1234\r\n");
    SocketCall call(door, {"reelix.cfg"},
                    {.handleAt = kHandle, .parentHoldsCallersEnd = true, .underShell = underShell});
    ASSERT_TRUE(call.MeetProbe(true));
    EXPECT_FALSE(Has(call.received(), "\xff")) << "no option offered: " << Printable(call.received());
    const std::string page = ListingWith255(call, "\r");
    EXPECT_TRUE(Has(page, "NAME\xff.ZIP")) << Printable(page);
    EXPECT_FALSE(Has(page, "\xff\xff")) << Printable(page);
    ASSERT_TRUE(call.Await(kMenuPrompt));
    call.Type("4");
    ASSERT_TRUE(call.Await("Thank you for using Reelix"));
    ASSERT_TRUE(call.ExitsWith(0));
  }
}

// For hosts that copy the door's standard output to a telnet caller as it
// is, each 255 may go out doubled.
TEST(HostLinesE2e, Byte255OnTheStandardStreamsIsDoubledOnlyWhenAskedFor) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    const char* sent;
  };
  const Case cases[] = {
      {"as it is", {"reelix.cfg"}, {}, "NAME\xff.ZIP"},
      {"LINTEL_ESCAPE_255=1", {"reelix.cfg"}, {"LINTEL_ESCAPE_255=1"}, "NAME\xff\xff.ZIP"},
      {"--escape-255", {"reelix.cfg", "--escape-255"}, {}, "NAME\xff\xff.ZIP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorDirectory door;
    MakeRemoteCall(door);
    door.Write("7", "NAME\xff.ZIP   1234\r\n");
    DoorRun run(door, c.args, {.callerOnStdio = true, .environment = c.environment});
    ASSERT_TRUE(run.MeetProbe(true));
    const std::string page = ListingWith255(run, "\r");
    EXPECT_TRUE(Has(page, c.sent)) << Printable(page);
    if (std::string(c.sent).find("\xff\xff") == std::string::npos) {
      EXPECT_FALSE(Has(page, "\xff\xff")) << Printable(page);
    }
    ASSERT_TRUE(run.Await(kMenuPrompt));
    run.Type("4");
    ASSERT_TRUE(run.Await("Thank you for using Reelix"));
    ASSERT_TRUE(run.ExitsWith(0));
  }
}

}  // namespace
}  // namespace e2e
