// The banner: the framed logo with the door's name in block letters, and the
// menu area below it that the menu and the restore form blank and reuse.
#pragma once

namespace reelix {

void DrawBanner();

// Blanks rows 14 to 21 from column 12 to 66; the cursor record ends at row 22.
void ClearMenuArea();

}  // namespace reelix
