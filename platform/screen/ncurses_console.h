// The local console on a terminal of the sysop's, drawn with ncursesw: the
// screen model in 16 colours with blink and code page 437 glyphs, and keys
// read raw from the terminal and delivered as the PC keyboard gave them.
// Only Present writes to the terminal, and only the cells that changed; the
// last frame stays visible after the door has ended, as on the PC. Outside a
// UTF-8 locale the glyphs the character set lacks are drawn with the
// terminal's line-drawing set; a terminal smaller than the console shows a
// line saying which rows and columns it cuts.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <deque>
#include <memory>
#include <string>

#include "platform/screen/console_fit.h"
#include "platform/screen/local_console.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/screen_model.h"

struct screen;  // curses' own, kept out of this header

namespace lintel {

class NcursesConsole : public LocalConsole {
 public:
  // Takes over the terminal read on inputFd and written on outputFd (both
  // stay the caller's to close) and restores its settings at the end; or
  // nullptr, with why not in whyNot, when TERM is unset, names a type this
  // system does not know, or one without cursor addressing.
  static std::unique_ptr<NcursesConsole> Open(int inputFd, int outputFd, std::string& whyNot);
  // Whether TERM names a type the console can be drawn on, asked of the
  // terminal database alone (nothing is written anywhere); why not in whyNot.
  static bool TerminalTypeCarriesIt(std::string& whyNot);
  ~NcursesConsole() override;
  NcursesConsole(const NcursesConsole&) = delete;
  NcursesConsole& operator=(const NcursesConsole&) = delete;

  void Present(ScreenModel& screen) override;
  DosKey ReadKey() override;
  // -1 once the terminal's input has ended, so that waits do not wake for it.
  int InputFd() const override { return inputEnded_ ? -1 : inputFd_; }
  void Suspend() override;
  void Resume() override;
  bool Drawn() const override { return true; }

 private:
  using Frame = std::array<std::array<Cell, ScreenModel::kColumns>, ScreenModel::kRows>;

  NcursesConsole(int inputFd, int outputFd, FILE* input, FILE* output, struct ::screen* curses);

  void FollowTerminalSize();
  void Draw(int row, int column, Cell cell);
  void DrawNotice();
  short PairFor(short foreground, short background);
  void ReadInput();
  void CloseStreams();
  void KeepLastFrame();
  void AppendAttribute(std::string& out, uint8_t attr);
  void AppendGlyph(std::string& out, uint8_t ch, std::mbstate_t& state);

  int inputFd_;
  int outputFd_;
  FILE* input_ = nullptr;   // the stdio streams curses works through
  FILE* output_ = nullptr;
  struct ::screen* curses_ = nullptr;
  bool unicode_ = false;  // the locale's character set has every glyph
  bool colour_ = false;
  bool sixteenColours_ = false;
  Frame shown_{};          // what the terminal shows, to draw only the changes
  ConsoleFit fit_;         // how the model fits the terminal's size
  bool redrawAll_ = true;  // the terminal's contents are not known
  int cursorShown_ = -1;   // curs_set state; -1 before the first frame
  std::array<short, 16 * 8> pairs_{};  // colour pair by curses fg * 8 + bg; 0 = none yet
  short nextPair_ = 1;
  KeyDecoder decoder_;
  std::deque<DosKey> keys_;
  bool inputEnded_ = false;
};

}  // namespace lintel
