/*
 * Turns one key code at a time into a change of the input line. EditLine picks the case, and a
 * printable key is echoed through LayOutPrint, added to the answer and then checked against the
 * right margin and the length limit. The answer, the cursor and the echo colours live in
 * LineInProgress, so the same object has to come back with the next key. Local cells are drawn on
 * the way, while the caller's bytes are returned in KeyEdit.
 */
#include "console/line_editor.h"

#include <utility>

namespace lintel {

namespace {

constexpr int16_t kRightMargin = 80;
constexpr int kBackspace = 8;
// What most terminals of today send for Backspace.
constexpr int kDelete = 127;
constexpr int kEnter = 13;
constexpr int kFirstPrintable = 31;
constexpr int kLastPrintable = 126;
constexpr int16_t kSysopWrapFg = 11;

// Shows text at the cursor exactly as typed, markup included.
std::string Echo(LineInProgress& line, std::string text, int16_t& fg, int16_t& bg,
                 const PrintTarget& target, ScreenModel& screen) {
  PrintRequest print{.text = std::move(text), .fg = fg, .bg = bg, .raw = true};
  std::string toCaller = LayOutPrint(print, line.cursor, target, screen);
  // LayOutPrint corrects the colours in the request; copied back, a colour 7 is 15 from the first
  // echoed key on.
  fg = print.fg;
  bg = print.bg;
  return toCaller;
}

KeyEdit EraseLast(LineInProgress& line, const PrintTarget& target, ScreenModel& screen) {
  // With nothing typed, a backspace must not eat into the prompt before the input.
  if (line.answer.empty()) return {};
  if (target.localShown) screen.Write("\x1d \x1d");  // 29 is cursor left
  line.answer.pop_back();
  // These bytes bypass LayOutPrint, so the cursor record is stepped back by hand.
  --line.cursor.column;
  return {"\b \b"};
}

// At the right margin the word being typed moves to the next row; false
// when the answer holds no blank to break at.
bool WrapWord(LineInProgress& line, Typist typist, KeyEdit& edit, const PrintTarget& target,
              ScreenModel& screen) {
  // With "say hello" ending at column 79 and the cursor on 80, the tail is "hello": the column
  // goes back to 75, five blanks cover it, and it is shown again from column 1 of the next row.
  // The answer itself stays as it is.
  size_t blank = line.answer.rfind(' ');
  if (blank == std::string::npos) return false;
  std::string tail = line.answer.substr(blank + 1);
  line.cursor.column = static_cast<int16_t>(line.cursor.column - static_cast<int>(tail.size()));
  std::string blanks(tail.size(), ' ');
  if (typist == Typist::Caller) {
    edit.toCaller += Echo(line, blanks, line.fg, line.bg, target, screen);
  } else {
    // Local copies, so that the wrap colour does not become the echo colour of the line.
    int16_t sysopFg = kSysopWrapFg, sysopBg = 0;
    edit.toCaller += Echo(line, blanks, sysopFg, sysopBg, target, screen);
  }
  edit.toCaller += LayOutLineEnds(1, line.cursor, target, screen);
  edit.toCaller += Echo(line, tail, line.fg, line.bg, target, screen);
  return true;
}

KeyEdit EchoAndAppend(LineInProgress& line, char ch, Typist typist, int16_t maxLength,
                      const PrintTarget& target, ScreenModel& screen) {
  KeyEdit edit{Echo(line, std::string(1, ch), line.fg, line.bg, target, screen)};
  line.answer += ch;
  // The margin is tested first, so a key that wraps and also reaches maxLength ends with Now;
  // without a blank to break at, the length still decides.
  if (line.cursor.column >= kRightMargin && WrapWord(line, typist, edit, target, screen)) {
    edit.end = InputEnd::Now;
  } else if (maxLength > 0 && line.answer.size() >= static_cast<size_t>(maxLength)) {
    edit.end = InputEnd::LineEnd;
  }
  return edit;
}

}  // namespace

bool Printable(int code) { return code >= kFirstPrintable && code <= kLastPrintable; }

KeyEdit EditLine(LineInProgress& line, int code, Typist typist, int16_t maxLength,
                 const PrintTarget& target, ScreenModel& screen) {
  if (code == kBackspace || code == kDelete) return EraseLast(line, target, screen);
  if (code == kEnter) return KeyEdit{"", InputEnd::LineEnd};
  if (Printable(code)) {
    return EchoAndAppend(line, static_cast<char>(code), typist, maxLength, target, screen);
  }
  return {};
}

}  // namespace lintel
