#include "platform/screen/ncurses_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/terminal/cp437.h"
#include "platform/terminal/line_drawing.h"

// The wide-character interface (cchar_t, mvadd_wch) is needed for the glyphs.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace lintel {
namespace {

// PC colour numbers (blue first) to curses' (red first).
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A terminal sends one key's sequence in one burst; an ESC followed by this
// much quiet was the Esc key itself.
constexpr int kSequenceGapMs = 30;

bool InputWaiting(int fd, int timeoutMs) {
  pollfd input{fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&input, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && (input.revents & POLLIN);
}

// A terminal capability, or nullptr when the terminal has none.
const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

void Append(std::string& out, const char* text) {
  if (text != nullptr) out += text;
}

FILE* StreamOn(int fd, const char* mode) {
  int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  FILE* stream = fdopen(copy, mode);
  if (stream == nullptr) close(copy);
  return stream;
}

void CloseStream(FILE* stream) {
  if (stream != nullptr) fclose(stream);
}

// TERM as it may be shown to the sysop: it comes from outside, so no
// control characters and no screenful.
std::string ShownTerm(const char* term) {
  std::string shown;
  for (const char* p = term; *p != '\0' && shown.size() < 40; ++p) {
    shown += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
  }
  return "TERM=" + shown;
}

bool Encodable(char32_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state) != static_cast<size_t>(-1);
}

// How a code page 437 byte is drawn: its glyph, or, when the character set
// lacks it, a piece of the line-drawing set, or '?'.
struct GlyphForm {
  char32_t glyph;
  char lineDrawing = 0;
};

GlyphForm FormOf(uint8_t ch, bool unicode) {
  const char32_t glyph = kCp437Glyphs[ch];
  if (unicode || glyph < 0x80 || Encodable(glyph)) return {glyph};
  if (char code = LineDrawingCode(glyph)) return {glyph, code};
  return {U'?'};
}

// How a PC attribute is shown, drawn by curses or written out for the kept
// frame alike. In colour the bright foregrounds are curses' colours 8-15
// where the terminal has 16, else bold; without colour bright is bold.
struct AttributeLook {
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  short foreground = COLOR_WHITE;  // curses' colours, in colour only
  short background = COLOR_BLACK;
};

AttributeLook LookOf(uint8_t attr, bool colour, bool sixteenColours) {
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  const bool bright = foreground & 8;
  AttributeLook look;
  look.blink = attr & 0x80;
  if (!colour) {
    look.bold = bright;
    look.reverse = background != 0;  // keeps bars and boxes visible
    return look;
  }
  look.foreground = kPcToCurses[foreground & 7];
  if (bright && sixteenColours) {
    look.foreground += 8;  // curses 8-15 are the bright forms of 0-7
  } else {
    look.bold = bright;
  }
  look.background = kPcToCurses[background];
  return look;
}

}  // namespace

std::unique_ptr<NcursesConsole> NcursesConsole::Open(int inputFd, int outputFd,
                                                     std::string& whyNot) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    whyNot = "TERM is not set";
    return nullptr;
  }
  // ncursesw needs the terminal's character set only; the other categories
  // stay "C" so that number and time formatting do not change under the door.
  setlocale(LC_CTYPE, "");
  FILE* input = StreamOn(inputFd, "r");
  FILE* output = StreamOn(outputFd, "w");
  struct ::screen* curses = nullptr;
  if (input != nullptr && output != nullptr) curses = newterm(nullptr, output, input);
  if (curses == nullptr || Capability("cup") == nullptr) {
    if (curses != nullptr) {
      whyNot = ShownTerm(term) + " has no cursor addressing";
      // Puts back the terminal's modes, which newterm changed, without
      // writing to it as endwin would.
      reset_shell_mode();
      delscreen(curses);
    } else if (input != nullptr && output != nullptr) {
      whyNot = ShownTerm(term) + " is a terminal type this system does not know";
    } else {
      whyNot = std::string("the terminal cannot be used: ") + std::strerror(errno);
    }
    CloseStream(input);
    CloseStream(output);
    return nullptr;
  }
  return std::unique_ptr<NcursesConsole>(
      new NcursesConsole(inputFd, outputFd, input, output, curses));
}

bool NcursesConsole::TerminalTypeCarriesIt(std::string& whyNot) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    whyNot = "TERM is not set";
    return false;
  }
  TERMINAL* before = cur_term;
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    whyNot = ShownTerm(term) + " is a terminal type this system does not know";
    return false;
  }
  const bool addressing = Capability("cup") != nullptr;
  del_curterm(set_curterm(before));
  if (!addressing) whyNot = ShownTerm(term) + " has no cursor addressing";
  return addressing;
}

NcursesConsole::NcursesConsole(int inputFd, int outputFd, FILE* input, FILE* output,
                               struct ::screen* curses)
    : inputFd_(inputFd), outputFd_(outputFd), input_(input), output_(output), curses_(curses) {
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  raw();
  noecho();
  nonl();
  // Keys are read by ReadKey from the input descriptor; curses must not cut a frame short
  // because input is waiting.
  typeahead(-1);
  if (has_colors()) {
    start_color();
    // Pair 0, and the part of a larger terminal outside the model, is light
    // grey on black like the PC screen, whatever the terminal's own colours.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    colour_ = true;
    sixteenColours_ = COLORS >= 16;
  }
}

NcursesConsole::~NcursesConsole() {
  endwin();
  KeepLastFrame();
  delscreen(curses_);
  CloseStreams();
}

// Leaving curses on a terminal with an alternate screen brings back the screen
// from before the door, wiping the door's last frame (a PC's screen simply
// stayed). The frame is written again on the terminal's own screen, as rows
// of text in their colours, so the sysop still sees how the door ended.
void NcursesConsole::KeepLastFrame() {
  if (Capability("rmcup") == nullptr || cursorShown_ < 0) return;
  std::string out;
  std::mbstate_t state{};
  for (int r = 0; r < fit_.shownRows; ++r) {
    int attr = -1;
    for (int c = 0; c < fit_.shownColumns; ++c) {
      const Cell cell = shown_[r][c];
      if (cell.attr != attr) {
        attr = cell.attr;
        AppendAttribute(out, cell.attr);
      }
      AppendGlyph(out, cell.ch, state);
    }
    Append(out, Capability("sgr0"));
    out += "\r\n";
  }
  if (fit_.noticeRow >= 0) {
    Append(out, Capability("rev"));
    out += fit_.notice;
    Append(out, Capability("sgr0"));
    out += "\r\n";
  }
  std::fputs(out.c_str(), output_);
  std::fflush(output_);
}

// The attribute as Draw shows it, in the terminal's own sequences.
void NcursesConsole::AppendAttribute(std::string& out, uint8_t attr) {
  const AttributeLook look = LookOf(attr, colour_, sixteenColours_);
  Append(out, Capability("sgr0"));
  if (look.blink) Append(out, Capability("blink"));
  if (look.bold) Append(out, Capability("bold"));
  if (look.reverse) Append(out, Capability("rev"));
  if (!colour_) return;
  if (const char* setForeground = Capability("setaf")) {
    Append(out, tiparm(setForeground, look.foreground));
  }
  if (const char* setBackground = Capability("setab")) {
    Append(out, tiparm(setBackground, look.background));
  }
}

void NcursesConsole::AppendGlyph(std::string& out, uint8_t ch, std::mbstate_t& state) {
  const GlyphForm form = FormOf(ch, unicode_);
  if (form.lineDrawing != 0) {
    // The terminal's own character for the piece, in its alternate set when
    // it has one (else curses' ASCII stand-in).
    const chtype piece = NCURSES_ACS(form.lineDrawing);
    const bool alternate = piece & A_ALTCHARSET;
    if (alternate) Append(out, Capability("smacs"));
    out += static_cast<char>(piece & A_CHARTEXT);
    if (alternate) Append(out, Capability("rmacs"));
    return;
  }
  char bytes[MB_LEN_MAX];
  size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(form.glyph), &state);
  if (length == static_cast<size_t>(-1)) {
    out += '?';
    state = {};
  } else {
    out.append(bytes, length);
  }
}

void NcursesConsole::CloseStreams() {
  CloseStream(input_);
  CloseStream(output_);
  input_ = output_ = nullptr;
}

void NcursesConsole::FollowTerminalSize() {
  // The resize signal is only acted on inside getch, which is not used.
  winsize size{};
  if (ioctl(outputFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (!is_term_resized(size.ws_row, size.ws_col)) return;
  resizeterm(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  redrawAll_ = true;
}

short NcursesConsole::PairFor(short foreground, short background) {
  if (foreground == COLOR_WHITE && background == COLOR_BLACK) return 0;
  short& pair = pairs_[foreground * 8 + background];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    init_pair(nextPair_, foreground, background);
    pair = nextPair_++;
  }
  return pair;
}

void NcursesConsole::Draw(int row, int column, Cell cell) {
  const AttributeLook look = LookOf(cell.attr, colour_, sixteenColours_);
  attr_t attrs = A_NORMAL;
  if (look.blink) attrs |= A_BLINK;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  const short pair = colour_ ? PairFor(look.foreground, look.background) : 0;
  // The bottom right cell reports an error (the cursor cannot move past it)
  // but is drawn.
  const GlyphForm form = FormOf(cell.ch, unicode_);
  if (form.lineDrawing != 0) {
    mvaddch(row, column, NCURSES_ACS(form.lineDrawing) | attrs | COLOR_PAIR(pair));
    return;
  }
  wchar_t text[2] = {static_cast<wchar_t>(form.glyph), L'\0'};
  cchar_t glyph;
  setcchar(&glyph, text, attrs, pair, nullptr);
  mvadd_wch(row, column, &glyph);
}

// In reverse video across the terminal, so that it cannot pass for the door's own text.
void NcursesConsole::DrawNotice() {
  attrset(A_REVERSE);
  mvaddnstr(fit_.noticeRow, 0, fit_.notice.c_str(), static_cast<int>(fit_.notice.size()));
  attrset(A_NORMAL);
}

void NcursesConsole::Present(ScreenModel& screen) {
  FollowTerminalSize();
  if (redrawAll_) {
    fit_ = FitConsole(LINES, COLS);
    erase();  // a notice of an earlier size must not stay
  }
  const int shownRows = fit_.shownRows;
  const int shownColumns = fit_.shownColumns;
  for (int r = 0; r < shownRows; ++r) {
    for (int c = 0; c < shownColumns; ++c) {
      Cell cell = screen.At(r + 1, c + 1);
      Cell& shown = shown_[r][c];
      if (redrawAll_ || cell.ch != shown.ch || cell.attr != shown.attr) {
        Draw(r, c, cell);
        shown = cell;
      }
    }
  }
  if (redrawAll_ && fit_.noticeRow >= 0) DrawNotice();
  redrawAll_ = false;

  bool cursorInside = screen.row() <= shownRows && screen.column() <= shownColumns;
  int visible = screen.cursorVisible() && cursorInside ? 1 : 0;
  if (visible != cursorShown_) {
    curs_set(visible);
    cursorShown_ = visible;
  }
  if (cursorInside) move(screen.row() - 1, screen.column() - 1);
  refresh();
  for (int bells = screen.TakeBells(); bells > 0; --bells) beep();
}

void NcursesConsole::ReadInput() {
  char bytes[256];
  // Reads what has arrived; while a sequence is incomplete, waits a moment
  // for the rest of it.
  while (!inputEnded_ && InputWaiting(inputFd_, decoder_.Pending() ? kSequenceGapMs : 0)) {
    ssize_t count = read(inputFd_, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // End of input, or the terminal is gone: it stays readable forever.
      inputEnded_ = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      break;
    }
    decoder_.Feed(std::string_view(bytes, static_cast<size_t>(count)));
  }
  if (decoder_.Pending()) decoder_.Flush();
  for (DosKey& key : decoder_.Take()) keys_.push_back(std::move(key));
}

DosKey NcursesConsole::ReadKey() {
  if (keys_.empty()) ReadInput();
  if (keys_.empty()) return {};
  DosKey key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void NcursesConsole::Suspend() {
  def_prog_mode();
  endwin();
}

void NcursesConsole::Resume() {
  reset_prog_mode();
  // The child wrote over the screen and may have changed the cursor.
  clearok(curscr, TRUE);
  refresh();
  redrawAll_ = true;
  cursorShown_ = -1;
}

}  // namespace lintel
