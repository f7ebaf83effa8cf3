// Framed boxes of code page 437 line characters, with an optional title in
// the top border, a filled interior and a drop shadow. Every piece goes
// through DoorPrint, so the caller sees the box the local screen shows.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

// style 1 single, 2 double, 3 double sides with single top and bottom, 4
// single sides with double top and bottom, anything else blanks. The
// interior is filled with fillChar when fillFg or fillBg is nonzero. The
// shadow darkens what the local screen shows right of and below the box.
// The colour arguments take DoorPrint's corrections; nothing else changes.
void DrawBox(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right, int16_t& style,
             int16_t& borderFg, int16_t& borderBg, int16_t& fillFg, int16_t& fillBg,
             int16_t& fillChar, int16_t& shadow, std::string& title);

}  // namespace lintel
