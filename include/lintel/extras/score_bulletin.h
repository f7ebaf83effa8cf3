// The top-ten list as a bulletin: a text file in the framework's colour
// markup that a host can show among its bulletins, and the door's viewer of
// it. The bulletin, lines ending in CR LF, 48 columns centred in 80:
//
//     {title{                       centred, in yellow
//     ──────────────────────        48 of code page 437's single line
//       @ 1.@  name, padded to 30       score in 11 columns
//     ...                           one line per entry, best first
//
// and, for an empty list, "No scores yet." in place of the entries. Each
// ranked line holds one markup pair (its place, in light cyan); names hold
// no markup characters (score_list.h), and the title has them taken out too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lintel/extras/score_list.h"

namespace lintel {

// The bulletin's text for a list; the title is made safe as a name is,
// but cut at 76 bytes rather than 30.
std::string ScoreBulletinText(const std::vector<ScoreEntry>& list, std::string_view title);

// Writes the bulletin of the list at listPath to bulletinPath, under the
// list's lock (so the last bulletin written shows the latest list), through
// a temporary file and a rename. Failures are run-time errors.
void WriteScoreBulletin(const std::string& listPath, const std::string& bulletinPath,
                        std::string_view title);

// Shows the bulletin to the caller and on the local screen with the
// framework's text-file display, paged as it pages, waiting for ENTER after
// the last page. A missing bulletin gets the display's "File not found!".
void ShowScoreBulletin(const std::string& bulletinPath);

}  // namespace lintel
