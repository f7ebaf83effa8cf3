// The PC console driver that understands ANSI sequences: text written through
// it lands on the screen model, and "ESC [ ... final" sequences set colour,
// move the cursor and clear. A sequence may arrive split over several writes.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen_model.h"

namespace lintel {

class AnsiInterpreter {
 public:
  void Write(ScreenModel& screen, std::string_view bytes);

 private:
  enum class State { kText, kEscape, kSequence };

  void WriteText(ScreenModel& screen, char c);
  void Execute(ScreenModel& screen, char final);

  State state_ = State::kText;
  std::string params_;
  int savedRow_ = 1;
  int savedColumn_ = 1;
};

}  // namespace lintel
