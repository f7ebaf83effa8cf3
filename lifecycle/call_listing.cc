#include "lifecycle/call_listing.h"

#include <string>

#include "dropfiles/caller_record.h"
#include "platform/services.h"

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

// The line's kind and its protocol, from how the line describes itself:
// "stdio, telnet", "serial, plain", "socket, plain"; "local" with none.
std::string LineKind() {
  const SerialLine* line = CurrentServices().serial;
  const std::string description = line != nullptr && CallerOnLine() ? line->Description() : "";
  if (description.empty()) return "local";
  const std::string kind = description.rfind("the standard streams", 0) == 0 ? "stdio"
                           : description.rfind("/", 0) == 0                 ? "serial"
                                                                            : "socket";
  return kind + (description.find(", telnet") != std::string::npos ? ", telnet" : ", plain");
}

}  // namespace

CallListing DescribeCall() {
  UpdateTimeLeft();
  const CallerRecord& r = callerRecord;
  return CallListing{.node = r.nodeNumber,
                     .caller = r.userName,
                     .format = FormatName(r.dropFileKind),
                     .line = LineKind(),
                     .minutesLeft = r.timeLeftMinutes,
                     .minutesInDoor = r.minutesInDoor,
                     .watchedFrom = ""};
}

}  // namespace lintel
