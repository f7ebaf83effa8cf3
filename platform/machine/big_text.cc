#include "platform/machine/big_text.h"

#include "platform/machine/services.h"
#include "platform/terminal/font8x8.h"

namespace lintel {

void DrawBigText(const std::string& text, const std::string& fill, int row, int column,
                 uint8_t attribute) {
  if (text.empty()) return;
  uint8_t fillChar = fill.empty() ? 219 : static_cast<uint8_t>(fill[0]);
  ScreenModel& screen = LocalScreen();
  for (int r = 0; r < 8; ++r) {
    for (size_t i = 0; i < text.size(); ++i) {
      uint8_t bits = FontRow(static_cast<uint8_t>(text[i]), r);
      for (int bit = 7; bit >= 0; --bit) {
        if (bits & (1 << bit)) {
          screen.Put(row + r, column + 8 * static_cast<int>(i) + 7 - bit, fillChar, attribute);
        }
      }
    }
  }
}

}  // namespace lintel
