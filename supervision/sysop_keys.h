// The sysop's event keys: the host flags shown in the key help (F3, F4, F7),
// the DOS shell (F5), dropping the caller back to the host (F8), the local
// display switch (F9), chat (F10) and, in PCBoard mode, the sysop-next flag
// (Alt-X, Alt-N). The handlers run at the event check between the door's
// steps; the interrupted step goes on afterwards unless F8 ends the door.
#pragma once

#include "platform/screen/local_console.h"

namespace lintel {

void OnPrinterKey();  // F3
void OnPageKey();     // F4
void OnShellKey();    // F5
void OnAlarmKey();    // F7
void OnDumpKey();     // F8, never returns
void OnDisplayKey();  // F9
void OnChatKey();     // F10
void OnExitKey();     // Alt-X
void OnNextKey();     // Alt-N

// The sysop's keys that act only while an input waits, so they are no traps:
// Up gives the caller 5 minutes more and Down takes 5 away, Right raises the
// security level by one and Left lowers it, each shown on the status line;
// Home shows or hides the key help. False for any other key.
bool ActOnInputSysopKey(const DosKey& key);

// Attaches every handler to its key; the traps start disabled.
void DefineSysopKeys();
// Enables every sysop key trap.
void EnableSysopKeys();

}  // namespace lintel
