#include "platform/line/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/basics/run_time_error.h"
#include "platform/line/line_source.h"
#include "platform/line/tcp_connect.h"
#include "platform/machine/events.h"
#include "platform/machine/wait.h"

namespace lintel {

namespace {

// Settings found on a terminal at Open, put back at Close.
struct SavedSettings {
  int fd;
  termios found;
  bool modemLines;  // a real serial port, where closing with HUPCL drops DTR
};

// The most the line takes from the kernel ahead of what the door has read:
// the rest stays queued there, where the kernel's flow control holds the
// caller back, however fast they send.
constexpr size_t kReadAhead = 64 * 1024;

// Poll events that mean the peer is gone, even with input still queued: a
// hung-up terminal or pipe, a socket whose peer closed its end.
constexpr short kHangUpEvents = POLLHUP | POLLRDHUP | POLLERR | POLLNVAL;

// A real serial port reports its modem lines; a pty, a socket or a pipe does not.
bool HasModemLines(int fd) {
  int bits = 0;
  return ioctl(fd, TIOCMGET, &bits) == 0;
}

speed_t SpeedFor(int32_t rate) {
  switch (rate) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: RaiseRunTimeError(kIllegalFunctionCall);
  }
}

tcflag_t CharacterSize(int16_t dataBits) {
  switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: RaiseRunTimeError(kIllegalFunctionCall);
  }
}

// Parity 0 none, 1 odd, 2 even.
tcflag_t ParityFlags(int16_t parity) {
  switch (parity) {
    case 0: return 0;
    case 1: return PARENB | PARODD;
    case 2: return PARENB;
    default: RaiseRunTimeError(kIllegalFunctionCall);
  }
}

// What Open asks of a terminal, checked before anything is opened.
struct WantedSettings {
  int32_t rate;  // 0 keeps speed and line format as found
  speed_t speed;
  tcflag_t lineFormat;
  bool hardwareFlow;
};

WantedSettings CheckSettings(int16_t dataBits, int16_t parity, int32_t rate, int16_t flowControl) {
  if (rate == 0) return {0, B0, 0, flowControl == 2};
  return {rate, SpeedFor(rate), CharacterSize(dataBits) | ParityFlags(parity), flowControl == 2};
}

// Opens a named line, which must be a terminal: a regular file or a
// directory would be read as keys and written over. -1 with errno set (ENOTTY
// for what is no terminal) when it cannot be used.
int OpenTerminal(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  // Only character devices are opened at all: opening a FIFO or some special
  // files already has effects.
  if (!S_ISCHR(st.st_mode)) {
    errno = ENOTTY;
    return -1;
  }
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0 && !isatty(fd)) {
    close(fd);
    errno = ENOTTY;
    return -1;
  }
  return fd;
}

}  // namespace

struct PosixSerialLine::State {
  int inFd = -1;
  int outFd = -1;
  bool ownsFd = true;  // false for standard input and output and an inherited handle
  bool reopenable = true;  // false where closing and opening again would lose the caller
  bool inputIsTty = false;
  bool modemLines = false;  // a real serial port, whose DCD is the carrier
  bool gone = false;   // the peer hung up; sticky until the next Open
  bool tookBytes = true;  // since the last wait for room
  // Where Send writes without ever blocking: outFd itself when it is
  // non-blocking already, else a description of its own on the same file.
  int writeFd = -1;
  bool ownsWriteFd = false;
  bool sendsWithoutWaiting = false;  // a socket: send(MSG_DONTWAIT) on outFd
  std::string received;
  size_t next = 0;     // first unread byte of received
  std::vector<SavedSettings> saved;

  void MakeRaw(int fd, const WantedSettings& wanted);
  void Pull();
  void DiscardQueued();
  void ChooseWriter();
  ssize_t Write(std::string_view bytes);
};

// A caller who stops reading must not hold the door inside one write, but a
// descriptor the host handed over stays as the host set it (its flags are
// the host's too): a socket is sent to without waiting, anything else is
// written through a non-blocking description of the same file.
void PosixSerialLine::State::ChooseWriter() {
  writeFd = outFd;
  int flags = fcntl(outFd, F_GETFL);
  if (flags < 0 || (flags & O_NONBLOCK) != 0) return;
  struct stat status {};
  if (fstat(outFd, &status) == 0 && S_ISSOCK(status.st_mode)) {
    sendsWithoutWaiting = true;
    return;
  }
  int own = open(("/proc/self/fd/" + std::to_string(outFd)).c_str(),
                 O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (own < 0) return;  // no /proc: the host's descriptor, blocking as it is
  writeFd = own;
  ownsWriteFd = true;
}

ssize_t PosixSerialLine::State::Write(std::string_view bytes) {
  if (sendsWithoutWaiting) return send(writeFd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  return write(writeFd, bytes.data(), bytes.size());
}

void PosixSerialLine::State::MakeRaw(int fd, const WantedSettings& wanted) {
  termios found{};
  if (tcgetattr(fd, &found) != 0) return;  // not a terminal: nothing to set
  saved.push_back({fd, found, HasModemLines(fd)});
  termios raw = found;
  cfmakeraw(&raw);
  constexpr tcflag_t kFormatBits = CSIZE | PARENB | PARODD | CSTOPB;
  if (wanted.rate == 0) {
    raw.c_cflag = (raw.c_cflag & ~kFormatBits) | (found.c_cflag & kFormatBits);
  } else {
    raw.c_cflag = (raw.c_cflag & ~kFormatBits) | wanted.lineFormat;
    cfsetispeed(&raw, wanted.speed);
    cfsetospeed(&raw, wanted.speed);
  }
  raw.c_iflag &= ~(IXON | IXOFF | IXANY);
  // No HUPCL: closing must not hang up the caller. A port with modem lines
  // watches DCD (no CLOCAL): the kernel hangs the line up when the carrier
  // drops, which wakes a waiting poll at once; elsewhere the peer's hang-up
  // does that by itself. Reads are non-blocking, so none waits for DCD.
  raw.c_cflag = (raw.c_cflag | CLOCAL | CREAD) & ~HUPCL;
  if (saved.back().modemLines) raw.c_cflag &= ~CLOCAL;
  if (wanted.hardwareFlow) raw.c_cflag |= CRTSCTS; else raw.c_cflag &= ~CRTSCTS;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) RaiseRunTimeError(ErrorCodeForErrno(errno));
}

// Moves what the kernel holds into the receive buffer, up to kReadAhead
// unread; notes a hung-up peer at once, however much input is queued.
void PosixSerialLine::State::Pull() {
  char chunk[4096];
  while (!gone && received.size() - next < kReadAhead) {
    pollfd p{inFd, POLLIN | POLLRDHUP, 0};
    if (poll(&p, 1, 0) <= 0) return;
    if (p.revents & kHangUpEvents) {
      gone = true;
      return;
    }
    size_t room = std::min(sizeof chunk, kReadAhead - (received.size() - next));
    ssize_t n = read(inFd, chunk, room);
    if (n > 0) {
      received.append(chunk, n);
      if (n < static_cast<ssize_t>(room)) return;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    // A raw terminal reads 0 when it is merely empty; elsewhere 0 is end of file.
    if (n < 0 || !inputIsTty) gone = true;
    return;
  }
}

// Reads away what the kernel holds now on a line tcflush cannot empty (a
// socket, a pipe); what arrives meanwhile is left for the door.
void PosixSerialLine::State::DiscardQueued() {
  int queued = 0;
  if (ioctl(inFd, FIONREAD, &queued) != 0) return;
  char chunk[4096];
  while (queued > 0) {
    ssize_t n = read(inFd, chunk, std::min(sizeof chunk, static_cast<size_t>(queued)));
    if (n > 0) {
      queued -= static_cast<int>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

std::string SerialDevicePath(int port) {
  const char* configured = std::getenv(("LINTEL_COM" + std::to_string(port)).c_str());
  return configured != nullptr ? configured : "stdio";
}

PosixSerialLine::PosixSerialLine() = default;
PosixSerialLine::~PosixSerialLine() { Close(); }

// The kernel owns interrupt routing, so the interrupt line is not used.
void PosixSerialLine::Open(int16_t port, int16_t, int16_t dataBits, int16_t parity,
                           int32_t rate, int16_t flowControl) {
  Close();
  if (port == 0) return;
  if (port < 0 || port > 4) RaiseRunTimeError(kIllegalFunctionCall);
  WantedSettings wanted = CheckSettings(dataBits, parity, rate, flowControl);

  state_ = std::make_unique<State>();
  LineSource source = SourceForPort(port);
  auto fail = [this, &source](int16_t code) {
    Close();
    RaiseRunTimeErrorAbout(code, LineName(source));
  };
  switch (source.kind) {
    case LineKind::Stdio:
      state_->inFd = 0;
      state_->outFd = 1;
      state_->ownsFd = false;
      state_->reopenable = false;
      break;
    case LineKind::Inherited:
      // The host owns the descriptor: it is used as found and never closed.
      if (source.fd < 0 || fcntl(source.fd, F_GETFD) == -1) fail(kDeviceIoError);
      state_->inFd = state_->outFd = source.fd;
      state_->ownsFd = false;
      state_->reopenable = false;
      break;
    case LineKind::Device: {
      int fd = OpenTerminal(source.path);
      if (fd < 0) fail(errno == ENOTTY ? int16_t{kDeviceIoError} : ErrorCodeForErrno(errno));
      state_->inFd = state_->outFd = fd;
      break;
    }
    case LineKind::Tcp: {
      // The host's server takes one connection per call: a second one would
      // not reach the caller.
      int fd = ConnectTcp(source.host, source.service);
      if (fd < 0) fail(ErrorCodeForErrno(errno));
      state_->inFd = state_->outFd = fd;
      state_->reopenable = false;
      break;
    }
  }
  state_->inputIsTty = isatty(state_->inFd);
  state_->modemLines = HasModemLines(state_->inFd);
  state_->ChooseWriter();
  try {
    state_->MakeRaw(state_->inFd, wanted);
    if (state_->outFd != state_->inFd) state_->MakeRaw(state_->outFd, wanted);
  } catch (const RunTimeError&) {
    Close();
    throw;
  }
}

void PosixSerialLine::Close() {
  if (state_ == nullptr) return;
  // Last saved first: when fds 0 and 1 share a terminal, the settings found
  // before either was changed are the ones left in place.
  for (auto it = state_->saved.rbegin(); it != state_->saved.rend(); ++it) {
    termios restore = it->found;
    // Where the port has modem lines, a last close with HUPCL would drop DTR.
    if (it->modemLines) restore.c_cflag &= ~HUPCL;
    tcsetattr(it->fd, TCSANOW, &restore);
  }
  if (state_->ownsWriteFd) close(state_->writeFd);
  if (state_->ownsFd) close(state_->inFd);
  state_.reset();
}

bool PosixSerialLine::Send(std::string_view bytes) {
  if (state_ == nullptr) return true;
  while (!bytes.empty() && !state_->gone) {
    // Standard output may block: a signal that cut a write short is seen here.
    if (HangUpSignalled()) return false;
    ssize_t n = state_->Write(bytes);
    if (n > 0) {
      bytes.remove_prefix(n);
      state_->tookBytes = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      state_->gone = true;  // EPIPE, EIO: the peer is gone
      break;
    }
    // The line is full: wait for room, a lost carrier or an event that ends
    // the call, for which the rest is dropped.
    int events = WaitForRoom(state_->writeFd, state_->tookBytes);
    state_->tookBytes = false;
    if (events < 0) return false;
    if (events & (POLLHUP | POLLERR | POLLNVAL)) state_->gone = true;
    if (events == 0 && !CarrierPresent()) return false;
  }
  return bytes.empty();
}

bool PosixSerialLine::HasInput() {
  if (state_ == nullptr) return false;
  if (state_->next == state_->received.size()) {
    state_->received.clear();
    state_->next = 0;
    state_->Pull();
  }
  return state_->next < state_->received.size();
}

bool PosixSerialLine::HasBufferedInput() const {
  return state_ != nullptr && state_->next < state_->received.size();
}

int PosixSerialLine::ReadByte() {
  if (!HasInput()) return -1;
  return static_cast<unsigned char>(state_->received[state_->next++]);
}

void PosixSerialLine::FlushInput() {
  if (state_ == nullptr) return;
  state_->received.clear();
  state_->next = 0;
  if (state_->inputIsTty) {
    tcflush(state_->inFd, TCIFLUSH);
  } else {
    state_->DiscardQueued();
  }
  // What came meanwhile goes too; a hang-up among it is noted.
  state_->Pull();
  state_->received.clear();
  state_->next = 0;
}

bool PosixSerialLine::CarrierPresent() {
  if (state_ == nullptr) return true;
  if (state_->gone) return false;
  int bits = 0;
  if (state_->modemLines && ioctl(state_->inFd, TIOCMGET, &bits) == 0) {
    return (bits & TIOCM_CD) != 0;
  }
  // No modem lines (pty, socket, pipe): present until the peer hangs up.
  pollfd p{state_->inFd, POLLIN | POLLRDHUP, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & kHangUpEvents)) state_->gone = true;
  return !state_->gone;
}

int PosixSerialLine::InputFd() const { return state_ == nullptr ? -1 : state_->inFd; }

bool PosixSerialLine::Reopenable() const { return state_ == nullptr || state_->reopenable; }

}  // namespace lintel
