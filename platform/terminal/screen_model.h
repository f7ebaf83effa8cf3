// The local screen: 80 x 25 cells of a code page 437 byte and an attribute,
// a text window, a cursor and a current colour. The single source of truth
// for what the sysop sees; renderers only draw it and tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lintel {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;  // bits 0-3 foreground, 4-6 background, 7 blink
};

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Rows of the text window (1-based, inclusive); output scrolls inside it.
  void SetWindow(int top, int bottom);
  int windowTop() const { return windowTop_; }
  int windowBottom() const { return windowBottom_; }

  // fg 0-15, plus 16 for blinking; bg 0-7.
  void SetColor(int fg, int bg);
  void SetAttribute(uint8_t attr) { attr_ = attr; }
  uint8_t attribute() const { return attr_; }

  void Locate(int row, int column);
  int row() const { return row_; }
  int column() const { return column_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }

  // Writes bytes at the cursor in the current attribute. Control codes act as
  // on the PC console: 7 bell, 10 line feed, 13 carriage return (with a line
  // feed), 29 cursor left. Past column 80 the text wraps, and the window
  // scrolls when a line ends on its bottom row.
  void Write(std::string_view bytes);
  // Writes one glyph as is, even a control code's (the big-letter fill).
  void Put(int row, int column, uint8_t ch, uint8_t attr);
  void NewLine();
  // Clears the text window in the current colour; the cursor goes to its top.
  void ClearWindow();
  // Makes the whole screen the text window and clears it in 7 on 0.
  void ClearAll();

  Cell At(int row, int column) const { return cells_[row - 1][column - 1]; }
  // The characters of one row, as code page 437 bytes.
  std::string RowText(int row) const;
  // All 25 rows as UTF-8 text, one line each.
  std::string Dump() const;

  // Bells written since the last call; the renderer sounds them.
  int TakeBells();

 private:
  void LineFeed();

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int windowTop_ = 1;
  int windowBottom_ = kRows;
  int row_ = 1;
  int column_ = 1;
  bool pendingWrap_ = false;
  bool cursorVisible_ = true;
  uint8_t attr_ = 7;
  int bells_ = 0;
};

}  // namespace lintel
