// The local console on a terminal of the sysop's, drawn with ncursesw: the
// screen model in 16 colours with blink and code page 437 glyphs, and keys
// read raw from the terminal and delivered as the PC keyboard gave them.
// Only Present writes to the terminal, and only the cells that changed; the
// last frame stays visible after the door has ended, as on the PC.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <deque>

#include "platform/keys.h"
#include "platform/local_console.h"
#include "platform/screen_model.h"

struct screen;  // curses' own, kept out of this header

namespace lintel {

class NcursesConsole : public LocalConsole {
 public:
  // Takes over the terminal read on inputFd and written on outputFd (both
  // stay the caller's to close); a run-time error (device unavailable) when
  // the terminal type is unknown. Its settings are restored at the end.
  NcursesConsole(int inputFd, int outputFd);
  ~NcursesConsole() override;
  NcursesConsole(const NcursesConsole&) = delete;
  NcursesConsole& operator=(const NcursesConsole&) = delete;

  void Present(ScreenModel& screen) override;
  DosKey ReadKey() override;
  // -1 once the terminal's input has ended, so that waits do not wake for it.
  int InputFd() const override { return inputEnded_ ? -1 : inputFd_; }
  void Suspend() override;
  void Resume() override;

 private:
  using Frame = std::array<std::array<Cell, ScreenModel::kColumns>, ScreenModel::kRows>;

  void FollowTerminalSize();
  void Draw(int row, int column, Cell cell);
  short PairFor(short foreground, short background);
  void ReadInput();
  void CloseStreams();
  void KeepLastFrame();
  void AppendAttribute(std::string& out, uint8_t attr);

  int inputFd_;
  int outputFd_;
  FILE* input_ = nullptr;   // the stdio streams curses works through
  FILE* output_ = nullptr;
  struct ::screen* curses_ = nullptr;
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
