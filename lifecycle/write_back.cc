/*
 * Sends the write-back to the writer that matches callerRecord.dropFileKind, so the kind must be
 * set before the call.
 */
#include "lifecycle/write_back.h"

#include "dropfiles/callinfo_bbs.h"
#include "dropfiles/chain_txt.h"
#include "dropfiles/door32_sys.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/dorinfo_def.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/sfdoors_dat.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/machine/services.h"

namespace lintel {

void WriteBackDropFile() {
  // Each writer's case returns, so the code after the switch runs only when no writer was chosen.
  // There is no default: a new kind without its own case would end in the error message below and
  // write nothing.
  switch (callerRecord.dropFileKind) {
    case DropFileKind::PcboardSys: return WritePcboardSys();
    case DropFileKind::UsersSys: return WriteUsersSys();
    case DropFileKind::DoorSys: return WriteDoorSys();
    case DropFileKind::CallinfoBbs: return WriteCallinfoBbs();
    case DropFileKind::ChainTxt: return WriteChainTxt();
    case DropFileKind::DorinfoDef: return WriteDorinfoDef();
    case DropFileKind::SfdoorsDat: return WriteSfdoorsDat();
    case DropFileKind::Door32Sys: return WriteDoor32Sys();
    case DropFileKind::None: break;
  }
  // No reader ran, so there is no format to write in.
  ScreenModel& screen = LocalScreen();
  screen.Write("\a");
  screen.Write("Error writing " + callerRecord.dropFilePath);
  screen.NewLine();
}

}  // namespace lintel
