// The four-choice main menu under the banner.
#pragma once

namespace reelix {

// Runs the menu until a choice needs the banner drawn again (after the help
// file or the viewer); choice 4 ends the door.
void RunMainMenu();

}  // namespace reelix
