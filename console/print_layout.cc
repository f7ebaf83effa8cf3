/*
 * Turns a print request into the caller's bytes and the local screen's cells, both placed from one
 * cursor record. LayOutPrint applies position, case and centring, looks for one markup pair,
 * settles the colours and clamps the cursor before it builds any output, and the later steps
 * depend on that order. LayOutLineEnds then moves the record to the next row. The bytes are
 * returned, while the request and the cursor are changed in place.
 */
#include "console/print_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

#include "lintel/console/console_state.h"
#include "lintel/console/door_print.h"

namespace lintel {

namespace {

constexpr int16_t kLastRow = 23;
constexpr int16_t kLastColumn = 80;

// ANSI foreground texts by PC colour; 7 has none and shows as 15.
constexpr std::array<const char*, 16> kForegroundText = {
    "[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", nullptr,
    "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
constexpr std::array<const char*, 8> kBackgroundText = {"40m", "44m", "42m", "46m",
                                                        "41m", "45m", "43m", "47m"};

struct Markup {
  char ch;
  int16_t colour;
};
// In the order they are searched.
constexpr std::array<Markup, 7> kMarkup = {
    {{'@', 11}, {'^', 12}, {'|', 13}, {'~', 9}, {'`', 10}, {'{', 14}, {'}', 15}}};
// Checked at compile time, so the two lists cannot drift apart in order or length.
static_assert([] {
  for (size_t i = 0; i < kMarkup.size(); ++i) {
    if (kMarkup[i].ch != kMarkupCharacters[i]) return false;
  }
  return kMarkup.size() == kMarkupCharacters.size();
}(), "kMarkupCharacters names the markup a print colours by");

// The colour sequence for f on b, correcting both to what the caller gets.
std::string ColourStep(int16_t& f, int16_t& b, bool colour) {
  // A null text stands both for 7 and for a colour out of range, so 7 and 20 alike end as 15.
  const char* foreground = (f >= 0 && f <= 15) ? kForegroundText[f] : nullptr;
  if (foreground == nullptr) {
    foreground = "[1;37;";
    f = 15;
  }
  // Without colour the request itself becomes white on black, so the local cells follow what the
  // caller gets.
  if (!colour) {
    foreground = "[1;37;";
    f = 15;
    b = 0;
  }
  const char* background = (b >= 0 && b <= 7) ? kBackgroundText[b] : nullptr;
  if (background == nullptr) {
    background = "40m";
    b = 0;
  }
  return std::string(1, Esc) + foreground + background;
}

void AppendNumber(std::string& out, int16_t number) {
  char digits[8];
  // An int16_t takes at most six characters, as in -32768, and to_chars writes no terminating
  // zero, hence the explicit end.
  auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

void ChangeCase(std::string& text, int16_t caseMode) {
  if (caseMode != 1 && caseMode != -1) return;
  for (char& c : text) {
    // toupper and tolower are undefined for negative values, which bytes above 127 can be in a
    // plain char.
    auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(caseMode == 1 ? std::toupper(u) : std::tolower(u));
  }
}

}  // namespace

std::string LayOutPrint(PrintRequest& print, Cursor& cursor, const PrintTarget& target,
                        ScreenModel& screen) {
  std::string& text = print.text;
  int16_t& fg = print.fg;
  int16_t& bg = print.bg;
  if (print.row != 0) cursor.row = print.row;
  if (print.column != 0) cursor.column = print.column;
  ChangeCase(text, print.caseMode);
  // Markup characters count here: "^Hi^" is 4 wide for centring and for the cursor step.
  auto length = static_cast<int>(text.size());
  // Overrides a requested column. Ten characters start at column 35; a text of 100 gives -10,
  // which the clamp below lifts to 1.
  if (print.centre == 1) cursor.column = static_cast<int16_t>((80 - length) / 2);

  // Has to come before the search, which replaces fg by the pair's colour; outerFg keeps the
  // corrected colour for the text around the pair.
  std::string outerCode = ColourStep(fg, bg, target.colour);
  int16_t outerFg = fg;
  size_t p1 = std::string::npos;
  size_t p2 = std::string::npos;
  if (!print.raw) {
    // Table order decides, not position in the text: in "~a~ ^b^" the ^ pair is taken and both ~
    // are shown. A character that occurs once is no pair.
    for (const Markup& markup : kMarkup) {
      p1 = text.find(markup.ch);
      p2 = p1 == std::string::npos ? p1 : text.find(markup.ch, p1 + 1);
      if (p2 != std::string::npos) {
        fg = markup.colour;
        break;
      }
    }
  }
  // The pieces are views into text and the bytes are built once, in place:
  // a listing prints thousands of these.
  bool pair = p2 != std::string::npos;
  const std::string_view whole = text;
  std::string_view before, inside, after;
  std::string innerCode;
  if (pair) {
    before = whole.substr(0, p1);
    inside = whole.substr(p1 + 1, p2 - p1 - 1);
    after = whole.substr(p2 + 1);
    innerCode = ColourStep(fg, bg, target.colour);
    if (print.blink != 0) {
      // Adding 16 marks blinking for the local screen, so 12 becomes 28. outerFg stays as it was,
      // and the text around the pair does not blink.
      fg = static_cast<int16_t>(fg + 16);
      innerCode[2] = '5';  // "ESC[1;" becomes "ESC[5;", blinking
    }
  } else if (print.blink != 0) {
    fg = static_cast<int16_t>(fg + 16);
    // Index 2 is the digit after ESC and the bracket; a dark colour's 0 is replaced too, so
    // "[0;34;" becomes "[5;34;".
    outerCode[2] = '5';
  }

  // Clamped before bytes and cells are laid out, so both screens use the same position.
  cursor.row = std::clamp<int16_t>(cursor.row, 1, kLastRow);
  cursor.column = std::clamp<int16_t>(cursor.column, 1, kLastColumn);

  std::string toCaller;
  toCaller.reserve(text.size() + 2 * outerCode.size() + innerCode.size() + 24);
  if (target.ansi) {
    toCaller += Esc;
    toCaller += '[';
    AppendNumber(toCaller, cursor.row);
    toCaller += ';';
    AppendNumber(toCaller, cursor.column);
    toCaller += 'f';
  }
  // Colour sequences need both flags; otherwise a pair only loses its two marks.
  if (target.ansi && target.colour) {
    toCaller += outerCode;
    if (pair) {
      toCaller += before;
      toCaller += innerCode;
      toCaller += inside;
      toCaller += Esc;
      // An outer code that starts with 1 does not switch blinking off, so the reset has to come
      // first.
      toCaller += "[0m";
      toCaller += outerCode;
      toCaller += after;
    } else {
      toCaller += whole;
    }
  } else if (pair) {
    toCaller += before;
    toCaller += inside;
    toCaller += after;
  } else {
    toCaller += whole;
  }
  if (print.beep != 0) toCaller += '\a';

  // Drawn before the line end below, which moves the cursor off the text.
  if (target.localShown) {
    if (pair) {
      screen.SetColor(outerFg, bg);
      screen.Locate(cursor.row, cursor.column);
      screen.Write(before);
      screen.SetColor(fg, bg);
      screen.Write(inside);
      screen.SetColor(outerFg, bg);
      screen.Write(after);
    } else {
      screen.SetColor(fg, bg);
      screen.Locate(cursor.row, cursor.column);
      screen.Write(text);
    }
  }

  if (print.lineEnd != 0) {
    toCaller += LayOutLineEnds(1, cursor, target, screen);
  } else {
    // Column 80 is the limit: five characters from column 78 leave the record at 80, not 83.
    cursor.column = static_cast<int16_t>(std::min(cursor.column + length, 80));
  }
  // A plain terminal got no sequence to switch off.
  if (print.blink != 0 && target.ansi) toCaller += "\x1b[0m";
  screen.SetColor(15, 0);
  return toCaller;
}

// From row 22 one line end reaches row 23. From row 23 the step to 24 is undone and the caller
// gets two line ends, the local screen one. A count of 0 or less changes nothing.
std::string LayOutLineEnds(int count, Cursor& cursor, const PrintTarget& target,
                           ScreenModel& screen) {
  std::string toCaller;
  for (int i = 0; i < count; ++i) {
    toCaller += CrLf;
    if (target.localShown) screen.NewLine();
    if (++cursor.row > kLastRow) {
      cursor.row = kLastRow;
      toCaller += CrLf;
    }
    cursor.column = 1;
  }
  return toCaller;
}

}  // namespace lintel
