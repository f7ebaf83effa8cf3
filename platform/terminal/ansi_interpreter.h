// The PC console driver that understands ANSI sequences: text written through
// it lands on the screen model, and "ESC [ ... final" sequences set colour,
// move the cursor and clear. Like the PC driver it shares the cursor with the
// door but keeps a colour of its own, so the door's current colour is left as
// it was. A sequence may arrive split over several writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/screen_model.h"

namespace lintel {

class AnsiInterpreter {
 public:
  void Write(ScreenModel& screen, std::string_view bytes);

 private:
  enum class State { kText, kEscape, kSequence };

  void Interpret(ScreenModel& screen, std::string_view bytes);
  void WriteText(ScreenModel& screen, char c);
  void Execute(ScreenModel& screen, char final);

  State state_ = State::kText;
  std::string params_;
  uint8_t attr_ = 7;
  int savedRow_ = 1;
  int savedColumn_ = 1;
};

}  // namespace lintel
