#include "platform/terminal/screen_model.h"

#include <algorithm>

#include "platform/terminal/cp437.h"

namespace lintel {

void ScreenModel::SetWindow(int top, int bottom) {
  windowTop_ = std::clamp(top, 1, kRows);
  windowBottom_ = std::clamp(bottom, windowTop_, kRows);
}

void ScreenModel::SetColor(int fg, int bg) {
  uint8_t blink = (fg & 16) ? 0x80 : 0;
  attr_ = static_cast<uint8_t>((fg & 15) | ((bg & 7) << 4) | blink);
}

void ScreenModel::Locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  pendingWrap_ = false;
}

void ScreenModel::LineFeed() {
  pendingWrap_ = false;
  if (row_ == windowBottom_) {
    for (int r = windowTop_; r < windowBottom_; ++r) cells_[r - 1] = cells_[r];
    cells_[windowBottom_ - 1].fill(Cell{' ', attr_});
  } else if (row_ < kRows) {
    ++row_;
  }
}

void ScreenModel::NewLine() {
  column_ = 1;
  LineFeed();
}

namespace {
bool IsScreenControl(uint8_t ch) { return ch == 7 || ch == 10 || ch == 13 || ch == 29; }
}  // namespace

void ScreenModel::Write(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    auto ch = static_cast<uint8_t>(bytes[i]);
    if (IsScreenControl(ch)) {
      ++i;
      switch (ch) {
        case 7: ++bells_; break;
        case 10: LineFeed(); break;
        case 13: NewLine(); break;
        default:
          if (pendingWrap_) {
            pendingWrap_ = false;
          } else if (column_ > 1) {
            --column_;
          }
      }
      continue;
    }
    // A run of glyphs up to the row's end, the cursor kept in locals (a
    // listing writes thousands). The last column holds the cursor until the
    // next glyph wraps it.
    if (pendingWrap_) NewLine();
    Cell* row = cells_[row_ - 1].data();
    const uint8_t attr = attr_;
    int column = column_;
    bool wrap = false;
    while (i < bytes.size() && !IsScreenControl(ch = static_cast<uint8_t>(bytes[i]))) {
      row[column - 1] = Cell{ch, attr};
      ++i;
      if (column == kColumns) {
        wrap = true;
        break;
      }
      ++column;
    }
    column_ = column;
    pendingWrap_ = wrap;
  }
}

void ScreenModel::Put(int row, int column, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  cells_[row - 1][column - 1] = Cell{ch, attr};
  row_ = row;
  column_ = column;
  pendingWrap_ = false;
}

void ScreenModel::ClearWindow() {
  for (int r = windowTop_; r <= windowBottom_; ++r) cells_[r - 1].fill(Cell{' ', attr_});
  Locate(windowTop_, 1);
}

void ScreenModel::ClearAll() {
  SetWindow(1, kRows);
  SetColor(7, 0);
  ClearWindow();
}

std::string ScreenModel::RowText(int row) const {
  std::string text;
  for (const Cell& cell : cells_[row - 1]) text += static_cast<char>(cell.ch);
  return text;
}

std::string ScreenModel::Dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out += Cp437ToUtf8(RowText(r)) + "\n";
  return out;
}

int ScreenModel::TakeBells() {
  int bells = bells_;
  bells_ = 0;
  return bells;
}

}  // namespace lintel
