// A divider: a straight line of code page 437 line characters across or
// down the screen, drawn through DoorPrint like any output, so the caller
// sees what the local screen shows. It is clipped to the door's screen,
// rows 1 to 23 and columns 1 to 80: a divider never wraps and never
// scrolls, and one that starts off that screen draws nothing.
#pragma once

#include <cstdint>

namespace lintel {

enum class DividerDirection { Across, Down };
enum class DividerStyle { Single, Double };

struct Divider {
  DividerDirection direction = DividerDirection::Across;
  int16_t row = 1;     // where it starts: its left end, or its top
  int16_t column = 1;
  int16_t length = 80;  // in cells; 0 or less draws nothing
  int16_t fg = 15;      // corrected as DoorPrint corrects colours
  int16_t bg = 0;
  DividerStyle style = DividerStyle::Single;
};

// Draws it with the cursor left after its last cell, as DoorPrint leaves it.
void DrawDivider(const Divider& divider);

}  // namespace lintel
