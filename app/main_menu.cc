/*
 * Shows the four choices and sends the caller's answer to its screen. Returning asks RunReelix for
 * a fresh banner; looping redraws the menu area alone.
 */
#include "app/main_menu.h"

#include <string>

#include "app/banner_screen.h"
#include "app/caller_answer.h"
#include "app/restore_request.h"
#include "app/volume_viewer.h"
#include "lintel/console/door_print.h"
#include "lintel/console/prompts.h"
#include "lintel/console/screen_control.h"
#include "lintel/console/text_file_display.h"
#include "lintel/lifecycle/door_shutdown.h"

namespace reelix {

using lintel::Print;

namespace {

void ShowHelp() {
  std::string path = "HELP.INF";
  int16_t pauseAtEnd = 0;
  lintel::ShowTextFile(path, pauseAtEnd);
  lintel::PressEnter();
}

}  // namespace

void RunMainMenu() {
  while (true) {
    ClearMenuArea();
    // Only this line names a row: the choices fill rows 15 to 18 and, after a blank row, the
    // question stands on 20, within the area just cleared.
    Print("{(1){ Help With Reelix V4.0?  ", 13, 0, {.row = 15, .lineEnd = 1, .centre = 1});
    Print("{(2){ View Files Stored On Tape? ", 12, 0, {.lineEnd = 1, .centre = 1});
    Print("{(3){ Restore File For Download? ", 15, 0, {.lineEnd = 1, .centre = 1});
    Print("{(4){ Exit Door? ", 9, 0, {.lineEnd = 1, .centre = 1});
    lintel::NewLines(1);
    Print("Enter The {Number{ Of Your Choice? ", 13, 0, {.centre = 1});
    std::string choice = AskCaller(1);
    if (choice == "1") {
      ShowHelp();
      return;
    }
    if (choice == "2") {
      RunVolumeViewer();
      return;
    }
    // No return here: a declined request leaves the banner in place, so the loop only blanks the
    // menu area. An empty or unknown answer matches no branch and is asked again.
    if (choice == "3") {
      RunRestoreRequest();
    } else if (choice == "4") {
      lintel::ClearScreen();
      lintel::ExitDoor("Y");
    }
  }
}

}  // namespace reelix
