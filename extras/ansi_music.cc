/*
 * Asks the caller about music, keeps the answer in module state and sends a tune only when that
 * answer is yes and the tune passes a character check. AskForMusic has to run before SendMusic,
 * because the choice starts as no. A tune goes to SendToCaller rather than through Print.
 */
#include "lintel/extras/ansi_music.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "console/print_target.h"
#include "lintel/console/console_state.h"
#include "lintel/console/door_input.h"
#include "lintel/console/door_print.h"
#include "platform/basics/state_reset.h"

namespace lintel {

namespace {

struct MusicChoice {
  bool wanted = false;
};

MusicChoice musicChoice;
const StateReset musicChoiceReset{ToDefaults(musicChoice)};

// M is absent here, so ValidTune has to test for it before this lookup: "MFCDE" passes, while "MC"
// and a closing "M" fail.
constexpr std::string_view kPlayLetters = "ABCDEFGOLTPN0123456789#+-.<> ";
constexpr std::string_view kMusicModes = "FBNLS";

// toupper is undefined for negative values, which bytes above 127 are where char is signed.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

bool AskForMusic(std::string_view question) {
  Print(std::string(question), 14, 0);
  int16_t maxLength = 1, noTimeLimit = 0, fg = 15, bg = 0;
  DoorInput(maxLength, noTimeLimit, fg, bg);
  musicChoice.wanted = consoleState.lastAnswer == "Y" || consoleState.lastAnswer == "y";
  return musicChoice.wanted;
}

bool MusicWanted() { return musicChoice.wanted; }

bool ValidTune(std::string_view tune) {
  if (tune.empty()) return false;
  for (size_t i = 0; i < tune.size(); ++i) {
    char c = Upper(tune[i]);
    if (c == 'M') {
      // M is only ever the first letter of a mode command.
      if (++i == tune.size() || kMusicModes.find(Upper(tune[i])) == std::string_view::npos) {
        return false;
      }
    } else if (kPlayLetters.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool SendMusic(std::string_view tune) {
  if (!musicChoice.wanted || !ValidTune(tune)) return false;
  std::string bytes = "\x1b[M";  // ESC [ M opens the tune
  bytes += tune;
  bytes += '\x0e';  // and byte 14 ends it
  SendToCaller(bytes);
  return true;
}

}  // namespace lintel
