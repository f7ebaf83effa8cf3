// The sysop's two status rows at the foot of the local screen (never sent to
// the caller): who is on, for how long, the time left and the switches, or
// the key help in their place.
#pragma once

namespace lintel {

// Runs UpdateTimeLeft, then redraws rows 24 and 25 while the display is on.
// Row 25 opens with the terminal mark: "G" for ANSI, else "A", followed by
// "U" while a remote caller receives UTF-8.
void ShowStatusLine();

// Blanks rows 24 and 25 in black on white, gives the door its text window of
// rows 1 to 23 with the cursor at the top left, and draws the status line.
void RebuildStatusRows();

// Shows the key help in the status rows, or gives the rows back to the
// status line when the help is shown.
void ToggleKeyHelp();

}  // namespace lintel
