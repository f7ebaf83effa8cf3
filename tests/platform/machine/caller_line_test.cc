// Where the caller of a call is, from what the drop file says and what the
// door finds on its descriptors.
#include "platform/machine/caller_line.h"

#include <gtest/gtest.h>

namespace lintel {
namespace {

// The facts arrive as plain structs, so a row such as /proc being unable to say needs no real
// process to stage it.
TEST(CallerLineTest, ByTheDropFileAndTheDescriptors) {
  struct Case {
    const char* name;
    CallFacts call;        // local, DOOR32.SYS, comm type, handle
    DescriptorFacts found;  // console stdio, streams carry a caller, handle a socket, bridged
    CallerLine line;       // site, handle, telnet call
  };
  const DescriptorFacts nothing{};
  const DescriptorFacts streams{.standardStreamsCarryACaller = true};
  const DescriptorFacts sysopAtStreams{.consoleOnStandardStreams = true,
                                       .standardStreamsCarryACaller = true};
  // The rows built with this differ only in who bridges the socket and whether the console is
  // named stdio; the streams carry a caller and the handle is a socket in each of them.
  auto socket = [](Finding bridged, bool consoleOnStreams = false) {
    return DescriptorFacts{consoleOnStreams, true, true, bridged};
  };
  // A remote call gets Port, with a handle only from DOOR32.SYS: type 2 on handle 5 gives 5 and
  // telnet, type 1 on handle 0 keeps 0 as a real handle, and DOOR.SYS gives -1. A local call goes
  // by what was found. Socket 7 that no one bridges is itself the line, and counts as telnet
  // though its comm type is 0. When it is bridged, the streams are the line even beside a console
  // named stdio; when that is Unknown, a console named stdio leaves no caller at all.
  const Case cases[] = {
      {"remote DOOR.SYS", {false, false, 0, 0}, streams, {CallerSite::Port, -1, false}},
      {"remote DOOR32.SYS telnet on a handle", {false, true, 2, 5}, nothing,
       {CallerSite::Port, 5, true}},
      {"remote DOOR32.SYS serial, handle 0", {false, true, 1, 0}, nothing,
       {CallerSite::Port, 0, false}},
      {"remote DOOR32.SYS naming no line", {false, true, 2, -1}, nothing,
       {CallerSite::Port, -1, true}},
      {"local, streams of no terminal or socket", {true, false, 0, 0}, nothing,
       {CallerSite::None, -1, false}},
      {"local, streams that may carry a caller", {true, false, 0, 0}, streams,
       {CallerSite::StandardStreams, 0, false}},
      {"local, the console named stdio", {true, false, 0, 0}, sysopAtStreams,
       {CallerSite::None, -1, false}},
      {"local DOOR32.SYS -1, a caller on the streams", {true, true, 0, -1}, streams,
       {CallerSite::StandardStreams, 0, false}},
      {"local DOOR32.SYS, a socket bridged to the streams", {true, true, 0, 7},
       socket(Finding::Yes), {CallerSite::StandardStreams, 0, false}},
      {"local DOOR32.SYS, a bridged socket beside a console named stdio", {true, true, 0, 7},
       socket(Finding::Yes, true), {CallerSite::StandardStreams, 0, false}},
      {"local DOOR32.SYS, a socket no one bridges", {true, true, 0, 7}, socket(Finding::No),
       {CallerSite::Handle, 7, true}},
      {"local DOOR32.SYS, a socket no one bridges, the console on the streams", {true, true, 0, 7},
       socket(Finding::No, true), {CallerSite::Handle, 7, true}},
      {"local DOOR32.SYS, /proc cannot say", {true, true, 0, 7}, socket(Finding::Unknown),
       {CallerSite::StandardStreams, 0, false}},
      {"local DOOR32.SYS, /proc cannot say, the console named stdio", {true, true, 0, 7},
       socket(Finding::Unknown, true), {CallerSite::None, -1, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallerLine line = ChooseCallerLine(c.call, c.found);
    EXPECT_EQ(line.site, c.line.site);
    EXPECT_EQ(line.handle, c.line.handle);
    EXPECT_EQ(line.telnetCall, c.line.telnetCall);
  }
}

}  // namespace
}  // namespace lintel
