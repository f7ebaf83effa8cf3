// Big letters on the local screen, drawn in the door's 8 x 8 font.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

// Draws text in 8 x 8 letters on the local screen, each set pixel a fill
// character (the first of fill, or the full block) in attribute; unset
// pixels leave the screen as it was.
void DrawBigText(const std::string& text, const std::string& fill, int row, int column,
                 uint8_t attribute);

}  // namespace lintel
