#include "console/door_print.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "console/console_state.h"
#include "dropfiles/caller_record.h"
#include "platform/events.h"
#include "platform/serial_driver.h"
#include "platform/services.h"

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

// The colour sequence for f on b, correcting both to what the caller gets.
std::string ColourStep(int16_t& f, int16_t& b) {
  const char* foreground = (f >= 0 && f <= 15) ? kForegroundText[f] : nullptr;
  if (foreground == nullptr) {
    foreground = "[1;37;";
    f = 15;
  }
  if (!callerRecord.ansiGraphics) {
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

void SendToCaller(std::string_view bytes) {
  if (!callerRecord.localMode) SerialSend(bytes);
}

void ChangeCase(std::string& text, int16_t caseMode) {
  if (caseMode != 1 && caseMode != -1) return;
  for (char& c : text) {
    auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(caseMode == 1 ? std::toupper(u) : std::tolower(u));
  }
}

}  // namespace

void DoorPrint(std::string& text, int16_t& fg, int16_t& bg, int16_t& blink, int16_t& beep,
               int16_t& row, int16_t& column, int16_t& lineEnd, int16_t& centre, int16_t& caseMode) {
  // Taken before the event check: a handler that prints there must neither
  // use nor clear this call's flag.
  const int16_t raw = consoleState.rawNextPrint;
  consoleState.rawNextPrint = 0;
  EventCheck();
  ConsoleState& console = consoleState;
  if (row != 0) console.cursorRow = row;
  if (column != 0) console.cursorColumn = column;
  ChangeCase(text, caseMode);
  auto length = static_cast<int>(text.size());
  if (centre == 1) console.cursorColumn = static_cast<int16_t>((80 - length) / 2);

  std::string outerCode = ColourStep(fg, bg);
  std::string out = outerCode + text;
  std::string plain;
  int16_t outerFg = fg;
  size_t p1 = std::string::npos;
  size_t p2 = std::string::npos;
  if (raw == 0) {
    for (const Markup& markup : kMarkup) {
      p1 = text.find(markup.ch);
      p2 = p1 == std::string::npos ? p1 : text.find(markup.ch, p1 + 1);
      if (p2 != std::string::npos) {
        fg = markup.colour;
        break;
      }
    }
  }
  bool pair = p2 != std::string::npos;
  std::string before, inside, after;
  if (pair) {
    before = text.substr(0, p1);
    inside = text.substr(p1 + 1, p2 - p1 - 1);
    after = text.substr(p2 + 1);
    std::string innerCode = ColourStep(fg, bg);
    if (blink != 0) {
      fg = static_cast<int16_t>(fg + 16);
      innerCode[2] = '5';
    }
    out = outerCode + before + innerCode + inside + Esc + "[0m" + outerCode + after;
    plain = before + inside + after;
  } else if (blink != 0) {
    fg = static_cast<int16_t>(fg + 16);
    out[2] = '5';
  }

  console.cursorRow = std::clamp<int16_t>(console.cursorRow, 1, kLastRow);
  console.cursorColumn = std::clamp<int16_t>(console.cursorColumn, 1, kLastColumn);

  const std::string& shown = pair ? plain : text;
  std::string toCaller;
  if (console.ansiDetected) {
    toCaller = std::string(1, Esc) + "[" + std::to_string(console.cursorRow) + ";" +
               std::to_string(console.cursorColumn) + "f" + (callerRecord.ansiGraphics ? out : shown);
  } else {
    toCaller = shown;
  }
  if (beep != 0) toCaller += '\a';
  SendToCaller(toCaller);

  ScreenModel& screen = LocalScreen();
  if (callerRecord.statusLineOn) {
    if (pair) {
      screen.SetColor(outerFg, bg);
      screen.Locate(console.cursorRow, console.cursorColumn);
      screen.Write(before);
      screen.SetColor(fg, bg);
      screen.Write(inside);
      screen.SetColor(outerFg, bg);
      screen.Write(after);
    } else {
      screen.SetColor(fg, bg);
      screen.Locate(console.cursorRow, console.cursorColumn);
      screen.Write(text);
    }
  }

  if (lineEnd != 0) {
    NewLines(1);
  } else {
    console.cursorColumn = static_cast<int16_t>(std::min(console.cursorColumn + length, 80));
  }
  if (blink != 0) SendToCaller("\x1b[0m");
  screen.SetColor(15, 0);
  console.rawNextPrint = 0;
}

void NewLines(const int16_t& count) {
  EventCheck();
  ConsoleState& console = consoleState;
  for (int i = 0; i < count; ++i) {
    SendToCaller(CrLf);
    if (callerRecord.statusLineOn) LocalScreen().NewLine();
    if (++console.cursorRow > kLastRow) {
      console.cursorRow = kLastRow;
      SendToCaller(CrLf);
    }
    console.cursorColumn = 1;
  }
}

void Print(std::string text, int16_t fg, int16_t bg, PrintOptions options) {
  int16_t caseMode = 0;
  DoorPrint(text, fg, bg, options.blink, options.beep, options.row, options.column,
            options.lineEnd, options.centre, caseMode);
}

}  // namespace lintel
