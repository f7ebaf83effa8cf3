/*
 * Fills callerRecord through the start-up's own parsing and drop-file readers, then prints what a
 * call would choose from it: line, telnet, console and code page. ReadAsACallDoes has to succeed
 * first, because everything printed afterwards is taken from that record. From there on only
 * LineState can turn the result into a failure, through the flag it is passed.
 */
#include "lifecycle/call_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dropfiles/drop_file_readers.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/lifecycle/door_start_up.h"
#include "lintel/lifecycle/error_trap.h"
#include "platform/basics/command_line.h"
#include "platform/basics/run_time_error.h"
#include "platform/line/charset_line.h"
#include "platform/line/line_source.h"
#include "platform/line/telnet_wanted.h"
#include "platform/machine/caller_line.h"
#include "platform/machine/services.h"
#include "platform/screen/console_placement.h"

namespace lintel {

namespace {

// Reads what a call reads; false when the call could not start.
bool ReadAsACallDoes() {
  CommandOptions options = ParseCommandTail(CommandTail());
  if (options.configPath.empty()) {
    ReportFailure("no configuration file given");
    return false;
  }
  // Set before either file is opened, so that it already holds when the reader runs.
  ReadDropFilesOnly(true);
  try {
    OpenConfiguration(options);
    // The start-up keeps this file open for ReadConfigItem; no items are read here, so it is
    // closed at once.
    CloseConfigFile();
    // The format is chosen from the upper-cased path that OpenConfiguration has just stored; a
    // null reader means the name matches no format.
    DropFileReader reader = ReaderForPath(callerRecord.dropFilePath);
    if (reader == nullptr) {
      ReportFailure(UnknownDropFileText());
      return false;
    }
    reader();
  } catch (const RunTimeError& error) {
    // Told as text and returned, where a real call would go through ErrorTrap, which also writes
    // to LINTEL.ERR and ends the program.
    ReportFailure(FailureText(error.code, error.subject));
    return false;
  } catch (const ProgramEnd&) {
    return false;  // the reader has told why
  }
  // The same test DoorStartUp makes once its reader is done; the choice of line below depends on
  // it.
  callerRecord.localMode = callerRecord.connectRate == "LOCAL";
  return true;
}

// What a line that is not opened here would be when the call starts; empty
// when it could be used as it stands, else why not (failure set when the
// call could not start on it).
std::string LineState(const LineSource& source, bool& failure) {
  struct stat status {};
  switch (source.kind) {
    case LineKind::Inherited:
      // F_GETFD only asks whether the descriptor exists. A closed one is not counted as a failure,
      // since the host opens it for the real call.
      if (fcntl(source.fd, F_GETFD) == -1) return " (not open here: the host opens it when it starts the door)";
      return "";
    case LineKind::Device:
      // stat looks at the path without opening the device, so the line is left undisturbed.
      if (stat(source.path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) {
        failure = true;
        return " (no terminal device: the call would end with error 57)";
      }
      return "";
    case LineKind::Tcp: return " (connected when the call starts)";
    case LineKind::Stdio: return "";
  }
  return "";
}

const char* CodePageText(CallerCharset charset) {
  switch (charset) {
    case CallerCharset::Cp437: return "code page 437, sent as it is";
    case CallerCharset::Utf8: return "UTF-8";
    case CallerCharset::Auto: return "UTF-8 or code page 437, as the caller's terminal answers";
  }
  return "";
}

}  // namespace

int CheckCallSetUp(std::ostream& out) {
  if (!ReadAsACallDoes()) return 1;
  const CallerRecord& r = callerRecord;
  // The same facts OpenCallersLine gathers, so that both come to the same line.
  CallFacts call{r.localMode, r.dropFileKind == DropFileKind::Door32Sys, r.commType, r.lineHandle};
  CallerLine line = ChooseCallerLine(call, LookAtDescriptors(call));

  out << "drop file: " << r.dropFileGivenPath << "\n";
  out << "caller: " << r.userName << ", " << r.timeLeftAtEntry << " minutes left\n";
  out << "call: "
      << (!r.localMode ? "remote"
          : line.site == CallerSite::None
              ? "local"
              : "local by the drop file, served on a line: a caller may be there")
      << "\n";
  bool failure = false;
  bool callerOnStandardStreams = false;
  bool namedDevice = false;
  if (line.site == CallerSite::None) {
    out << "line: none\n";
  } else {
    HandOverLine(line.handle, line.telnetCall);
    // A local call served on a line uses port 1 whatever port the record holds, as in
    // OpenCallersLine.
    LineSource source = SourceForPort(r.localMode ? 1 : r.comPort);
    callerOnStandardStreams = source.kind == LineKind::Stdio;
    namedDevice = source.kind == LineKind::Device;
    out << "line: " << LineName(source) << LineState(source, failure) << "\n";
    TelnetChoice telnet = ChooseTelnet(DescriptorBeforeOpen(source), source.telnetCall);
    out << "telnet: " << (telnet.telnet ? "spoken" : "no, plain bytes") << " (" << telnet.why << ")"
        << (!telnet.telnet && callerOnStandardStreams && Escape255Wanted() ? ", 255 sent doubled"
                                                                          : "")
        << "\n";
  }
  // With no line both flags are still false, and the console is then chosen from the setting and
  // the terminal test alone.
  PlacementFacts facts{ConsoleSetting(), callerOnStandardStreams, namedDevice,
                       isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)};
  out << "console: " << SiteText(ChooseConsoleSite(facts), facts) << "\n";
  out << "code page: " << CodePageText(CharsetFromEnvironment()) << "\n";
  // A failed line is reported only here, so the sysop still gets the console and code page items.
  return failure ? 1 : 0;
}

}  // namespace lintel
