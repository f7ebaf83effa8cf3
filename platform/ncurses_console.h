// The local console on the process's own terminal, drawn with ncursesw: the
// screen model in 16 colours with blink and code page 437 glyphs, and keys
// read raw from standard input and delivered as the PC keyboard gave them.
// Only Present writes to the terminal, and only the cells that changed.
#pragma once

#include <array>
#include <deque>

#include "platform/keys.h"
#include "platform/local_console.h"
#include "platform/screen_model.h"

namespace lintel {

class NcursesConsole : public LocalConsole {
 public:
  // Takes over the terminal; a run-time error (device unavailable) when the
  // terminal type is unknown.
  NcursesConsole();
  ~NcursesConsole() override;
  NcursesConsole(const NcursesConsole&) = delete;
  NcursesConsole& operator=(const NcursesConsole&) = delete;

  void Present(ScreenModel& screen) override;
  DosKey ReadKey() override;
  // -1 once the terminal's input has ended, so that waits do not wake for it.
  int InputFd() const override { return inputEnded_ ? -1 : 0; }
  void Suspend() override;
  void Resume() override;

 private:
  using Frame = std::array<std::array<Cell, ScreenModel::kColumns>, ScreenModel::kRows>;

  void FollowTerminalSize();
  void Draw(int row, int column, Cell cell);
  short PairFor(short foreground, short background);
  void ReadInput();

  bool colour_ = false;
  bool sixteenColours_ = false;
  Frame shown_{};          // what the terminal shows, to draw only the changes
  bool redrawAll_ = true;  // the terminal's contents are not known
  int cursorShown_ = -1;   // curs_set state; -1 before the first frame
  std::array<short, 16 * 8> pairs_{};  // colour pair by curses fg * 8 + bg; 0 = none yet
  short nextPair_ = 1;
  KeyDecoder decoder_;
  std::deque<DosKey> keys_;
  bool inputEnded_ = false;
};

}  // namespace lintel
