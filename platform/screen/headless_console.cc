#include "platform/screen/local_console.h"

namespace lintel {

// Nothing to draw on; bells are dropped with the frame.
void HeadlessConsole::Present(ScreenModel& screen) { screen.TakeBells(); }

}  // namespace lintel
