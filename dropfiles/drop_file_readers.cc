/*
 * Picks a drop file's reader by comparing the end of its path with the known names, and returns it
 * as a plain function pointer for the caller to run. A reader that finds its file too short leaves
 * through EndOnShortDropFile, which does not return; the file-wide readOnly flag decides whether
 * it draws and waits first.
 */
#include "dropfiles/drop_file_readers.h"

#include "dropfiles/callinfo_bbs.h"
#include "dropfiles/chain_txt.h"
#include "dropfiles/door32_sys.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/dorinfo_def.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/sfdoors_dat.h"
#include "platform/basics/run_time_error.h"
#include "platform/basics/state_reset.h"
#include "platform/machine/services.h"
#include "platform/machine/time_of_day.h"
#include "platform/machine/wait.h"

namespace lintel {

namespace {
bool EndsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // end.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

namespace {
bool readOnly = false;
const StateReset readOnlyReset{ToDefaults(readOnly)};
}  // namespace

DropFileReader ReaderForPath(const std::string& path) {
  if (EndsWith(path, "PCBOARD.SYS")) return ReadPcboardSys;
  if (EndsWith(path, "USERS.SYS")) return ReadUsersSys;
  if (EndsWith(path, "DOOR.SYS")) return ReadDoorSys;
  if (EndsWith(path, "CALLINFO.BBS")) return ReadCallinfoBbs;
  if (EndsWith(path, "CHAIN.TXT")) return ReadChainTxt;
  std::string last12 = path.size() > 12 ? path.substr(path.size() - 12) : path;
  // DORINFO1.DEF is 12 characters long, so the search covers that tail and accepts whatever
  // follows DORINFO.
  if (last12.find("DORINFO") != std::string::npos) return ReadDorinfoDef;
  if (EndsWith(path, "SFDOORS.DAT")) return ReadSfdoorsDat;
  if (EndsWith(path, "DOOR32.SYS")) return ReadDoor32Sys;
  return nullptr;
}

void ReadDropFilesOnly(bool only) { readOnly = only; }

void EndOnShortDropFile(const std::string& message, double seconds, bool red) {
  ReportFailure(message + ": too short for its kind of drop file");
  // Leaves before the local screen is touched, with 1 where the drawn ending below gives 0.
  if (readOnly) throw ProgramEnd{1};
  ScreenModel& screen = LocalScreen();
  screen.Write("\a");
  if (red) screen.SetColor(12, 0);
  screen.Write(message);
  screen.NewLine();
  WaitForLocalKey(seconds);
  throw ProgramEnd{0};
}

}  // namespace lintel
