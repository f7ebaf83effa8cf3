// The door's own 8 x 8 bitmap font for codes 32 to 127, used for big letters.
#pragma once

#include <cstdint>

namespace lintel {

// Row r (0 = top) of the glyph for code ch; bit 7 is the leftmost pixel.
// Codes outside 32 to 127 are blank.
uint8_t FontRow(uint8_t ch, int r);

}  // namespace lintel
