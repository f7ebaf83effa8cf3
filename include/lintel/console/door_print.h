// The one way text reaches the caller and the local screen: each print is
// laid out on the cursor record and the caller's terminal, then sent to the
// caller and left in the local screen model; the caller's colour variables
// take the corrections in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lintel {

// The characters colour markup is made of, in the order a print looks for
// them: a pair of one colours the text between. Markup has no escape, so
// text that must show these characters as they are is printed raw.
inline constexpr std::string_view kMarkupCharacters = "@^|~`{}";

// Every argument is by reference: text takes the case change, fg and bg the
// colour corrections and markup colour, so callers set each one afresh.
void DoorPrint(std::string& text, int16_t& fg, int16_t& bg, int16_t& blink, int16_t& beep,
               int16_t& row, int16_t& column, int16_t& lineEnd, int16_t& centre, int16_t& caseMode);

// Ends count lines on both sides.
void NewLines(const int16_t& count);

struct PrintOptions {
  int16_t row = 0;
  int16_t column = 0;
  int16_t lineEnd = 0;
  int16_t centre = 0;
  int16_t blink = 0;
  int16_t beep = 0;
};

// DoorPrint for callers that set every argument afresh and keep none of the
// corrections: Print("Hello", 13, 0, {.row = 15, .lineEnd = 1, .centre = 1}).
void Print(std::string text, int16_t fg, int16_t bg, PrintOptions options = {});

}  // namespace lintel
