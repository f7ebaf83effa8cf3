#include "platform/terminal/ansi_interpreter.h"

#include <algorithm>
#include <vector>

namespace lintel {
namespace {

constexpr char kEsc = '\x1b';
// Longer parameter strings are junk; the extra bytes are ignored.
constexpr size_t kMaxParams = 32;

// ANSI colour numbers (red first) to PC colour numbers (blue first).
constexpr uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// "n;m" as numbers; a missing number is 0. Values are capped, which leaves
// every cursor move clamped to the screen anyway.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers{0};
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(0);
    } else {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    }
  }
  return numbers;
}

// The count of a cursor move: missing or 0 means 1.
int Count(const std::vector<int>& numbers, size_t i) {
  return i < numbers.size() && numbers[i] > 0 ? numbers[i] : 1;
}

uint8_t Graphics(uint8_t attr, int code) {
  if (code == 0) return 7;
  if (code == 1) return attr | 0x08;
  if (code == 5) return attr | 0x80;
  if (code == 22) return attr & ~0x08;
  if (code == 25) return attr & ~0x80;
  if (code == 39) return (attr & ~0x07) | 7;
  if (code == 49) return attr & ~0x70;
  // A colour keeps the intensity and blink bits, as the PC driver does, so
  // "ESC[1;31m" and "ESC[31;1m" are both bright red.
  if (code >= 30 && code <= 37) return (attr & ~0x07) | kAnsiToPc[code - 30];
  if (code >= 40 && code <= 47) return (attr & ~0x70) | (kAnsiToPc[code - 40] << 4);
  return attr;
}

}  // namespace

void AnsiInterpreter::Write(ScreenModel& screen, std::string_view bytes) {
  uint8_t doorAttr = screen.attribute();
  screen.SetAttribute(attr_);
  Interpret(screen, bytes);
  attr_ = screen.attribute();
  screen.SetAttribute(doorAttr);
}

void AnsiInterpreter::Interpret(ScreenModel& screen, std::string_view bytes) {
  for (char c : bytes) {
    switch (state_) {
      case State::kText:
        if (c == kEsc) {
          state_ = State::kEscape;
        } else {
          WriteText(screen, c);
        }
        break;
      case State::kEscape:
        if (c == '[') {
          state_ = State::kSequence;
          params_.clear();
        } else {
          // Not a sequence: the driver shows the ESC glyph and goes on.
          state_ = State::kText;
          screen.Write(std::string_view(&kEsc, 1));
          Interpret(screen, std::string_view(&c, 1));
        }
        break;
      case State::kSequence:
        if (c >= 0x20 && c <= 0x3F) {  // parameter and intermediate bytes
          if (params_.size() < kMaxParams) params_ += c;
        } else if (c >= 0x40 && c <= 0x7E) {
          state_ = State::kText;
          Execute(screen, c);
        } else {
          // A control byte breaks the sequence off; it acts as itself.
          state_ = State::kText;
          Interpret(screen, std::string_view(&c, 1));
        }
        break;
    }
  }
}

// The console's own control codes: CR returns to column 1 without a line
// feed, backspace moves left, tab goes to the next multiple of 8; bell and
// line feed are the model's.
void AnsiInterpreter::WriteText(ScreenModel& screen, char c) {
  switch (c) {
    case '\r':
      screen.Locate(screen.row(), 1);
      break;
    case '\b':
      screen.Locate(screen.row(), screen.column() - 1);
      break;
    case '\t':
      do {
        screen.Write(" ");
      } while (screen.column() % 8 != 1 && screen.column() < ScreenModel::kColumns);
      break;
    default:
      screen.Write(std::string_view(&c, 1));
  }
}

void AnsiInterpreter::Execute(ScreenModel& screen, char final) {
  // Private forms ("ESC [ ? 25 l") and intermediates mean nothing here.
  if (params_.find_first_not_of("0123456789;") != std::string::npos) return;
  std::vector<int> numbers = Numbers(params_);
  int row = screen.row();
  int column = screen.column();
  switch (final) {
    case 'm': {
      uint8_t attr = screen.attribute();
      for (int code : numbers) attr = Graphics(attr, code);
      screen.SetAttribute(attr);
      break;
    }
    case 'H':
    case 'f': screen.Locate(Count(numbers, 0), Count(numbers, 1)); break;
    case 'A': screen.Locate(row - Count(numbers, 0), column); break;
    case 'B': screen.Locate(row + Count(numbers, 0), column); break;
    case 'C': screen.Locate(row, column + Count(numbers, 0)); break;
    case 'D': screen.Locate(row, column - Count(numbers, 0)); break;
    case 'J':
      if (numbers[0] == 2) screen.ClearWindow();
      break;
    case 'K':
      for (int c = column; c <= ScreenModel::kColumns; ++c) {
        screen.Put(row, c, ' ', screen.attribute());
      }
      screen.Locate(row, column);
      break;
    case 's':
      savedRow_ = row;
      savedColumn_ = column;
      break;
    case 'u': screen.Locate(savedRow_, savedColumn_); break;
    default: break;  // other finals are swallowed
  }
}

}  // namespace lintel
