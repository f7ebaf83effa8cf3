/*
 * Builds one node-list entry from callerRecord and the serial line in use. DoorStartUp hands
 * DescribeCall to OfferSysopConsole, so the entry is made when asked for and not stored here.
 */
#include "lifecycle/call_listing.h"

#include <unistd.h>

#include <string>

#include "lintel/dropfiles/caller_record.h"
#include "platform/line/line_source.h"
#include "platform/machine/services.h"

namespace lintel {

namespace {

std::string FormatName(DropFileKind kind) {
  switch (kind) {
    case DropFileKind::None: return "none";
    case DropFileKind::PcboardSys: return "PCBOARD.SYS";
    case DropFileKind::UsersSys: return "USERS.SYS";
    case DropFileKind::DoorSys: return "DOOR.SYS";
    case DropFileKind::CallinfoBbs: return "CALLINFO.BBS";
    case DropFileKind::ChainTxt: return "CHAIN.TXT";
    case DropFileKind::DorinfoDef: return "DORINFOx.DEF";
    case DropFileKind::SfdoorsDat: return "SFDOORS.DAT";
    case DropFileKind::Door32Sys: return "DOOR32.SYS";
  }
  return "none";
}

// The line's kind, from where the line layer took it, and its protocol as
// the line says it: "stdio, telnet", "serial, plain", "socket, plain";
// "local" with none.
std::string LineText() {
  // Without a serial line, a caller on it or a valid input descriptor, the call is listed as
  // local.
  const SerialLine* line = CurrentServices().serial;
  if (line == nullptr || !CallerOnLine() || line->InputFd() < 0) return "local";
  // Port 1 for a local call on a line, matching the port OpenCallersLine opened.
  const LineSource source = SourceForPort(callerRecord.localMode ? 1 : callerRecord.comPort);
  std::string kind = "socket";
  switch (source.kind) {
    case LineKind::Stdio: kind = "stdio"; break;
    case LineKind::Device: kind = "serial"; break;
    // An inherited descriptor may be either kind; a terminal counts as serial, anything else as a
    // socket.
    case LineKind::Inherited: kind = isatty(source.fd) ? "serial" : "socket"; break;
    case LineKind::Tcp: break;
  }
  // The protocol is recognised by the text ", telnet" in the line's description, so a change to
  // that wording would list telnet calls as plain.
  return kind + (line->Description().find(", telnet") != std::string::npos ? ", telnet" : ", plain");
}

}  // namespace

CallListing DescribeCall() {
  // Brings the record's time fields up to date before they are copied below.
  UpdateTimeLeft();
  const CallerRecord& r = callerRecord;
  return CallListing{.node = r.nodeNumber,
                     .caller = r.userName,
                     .format = FormatName(r.dropFileKind),
                     .line = LineText(),
                     .minutesLeft = r.timeLeftMinutes,
                     .minutesInDoor = r.minutesInDoor,
                     .watchedFrom = ""};
}

}  // namespace lintel
