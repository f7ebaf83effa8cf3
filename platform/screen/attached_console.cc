/*
 * Carries the local console over a non-blocking socket. Present sends a frame when it differs from
 * lastFrame_ or a bell is due, and Receive turns arriving bytes into queued keys and the
 * end-of-shell flag. A failed connection sets lost_, which is not cleared again: sending and
 * receiving then do nothing, while keys already queued can still be read.
 */
#include "platform/screen/attached_console.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace lintel {

namespace {
// A console that takes no frame for this long is gone; the call goes on.
constexpr int kSendPatienceMs = 2000;
}  // namespace

AttachedConsole::AttachedConsole(int connection, std::string terminal)
    : connection_(connection), terminal_(std::move(terminal)) {}

AttachedConsole::~AttachedConsole() {
  Send(EncodeMessage(ConsoleMessageType::CallEnded));
  close(connection_);
}

// A partial send goes on from where it stopped. The patience of 2000 ms starts anew at each full
// buffer, so a console that reads slowly but steadily is kept, while one that takes nothing for
// that long is lost.
void AttachedConsole::Send(const std::string& message) {
  size_t sent = 0;
  while (!lost_ && sent < message.size()) {
    ssize_t count = send(connection_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (count > 0) {
      sent += static_cast<size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    pollfd out{connection_, POLLOUT, 0};
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && poll(&out, 1, kSendPatienceMs) > 0 &&
        (out.revents & POLLOUT)) {
      continue;
    }
    lost_ = true;
  }
}

void AttachedConsole::Present(ScreenModel& screen) {
  const int bells = screen.TakeBells();
  if (lost_) return;
  // Compared without its bells: a bell rings once.
  std::string frame = FrameMessage(screen, 0);
  if (bells == 0 && frame == lastFrame_) return;
  Send(bells == 0 ? frame : FrameMessage(screen, bells));
  lastFrame_ = std::move(frame);
}

// Without blocking, it reads until the socket is empty. With blocking, it returns after the first
// read that completes a message; half a message keeps it waiting.
void AttachedConsole::Receive(bool blocking) {
  char bytes[512];
  while (!lost_) {
    ssize_t count = recv(connection_, bytes, sizeof bytes, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!blocking) return;
      pollfd in{connection_, POLLIN, 0};
      poll(&in, 1, -1);
      continue;
    }
    if (count <= 0) {
      lost_ = true;
      return;
    }
    reader_.Feed(std::string_view(bytes, static_cast<size_t>(count)));
    ConsoleMessage message;
    bool any = false;
    while (reader_.Next(message)) {
      any = true;
      if (message.type == ConsoleMessageType::Key && !message.payload.empty()) {
        keys_.push_back(message.payload);
      } else if (message.type == ConsoleMessageType::ShellEnd) {
        shellEnded_ = true;
      }
    }
    // Tested after the loop, so whole messages that came before the broken one still count.
    if (reader_.Broken()) lost_ = true;
    if (blocking && any) return;
  }
}

DosKey AttachedConsole::ReadKey() {
  if (keys_.empty()) Receive(false);
  if (keys_.empty()) return {};
  DosKey key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void AttachedConsole::RunShell() {
  // Cleared before the request goes out, or the end of an earlier shell would end this wait at
  // once.
  shellEnded_ = false;
  Send(EncodeMessage(ConsoleMessageType::ShellStart));
  while (!lost_ && !shellEnded_) Receive(true);
  // The console draws again from nothing.
  lastFrame_.clear();
}

}  // namespace lintel
