#include "platform/machine/placed_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/basics/command_line.h"
#include "platform/basics/device_identity.h"
#include "platform/basics/run_directory.h"
#include "platform/line/terminal_lock.h"
#include "platform/machine/services.h"
#include "platform/screen/console_placement.h"
#include "platform/screen/ncurses_console.h"

namespace lintel {

namespace {
// Hosts hand a door a few descriptors; far fewer than this.
constexpr int kHandedDescriptorsLooked = 256;
// A console sends its hello as it connects; one that does not is dropped.
constexpr int kHelloPatienceMs = 1000;

// The first message on a new connection, which must be a hello.
bool AwaitHello(int connection, ConsoleHello& hello) {
  ConsoleMessageReader reader;
  ConsoleMessage message;
  pollfd in{connection, POLLIN, 0};
  while (!reader.Next(message)) {
    if (reader.Broken() || poll(&in, 1, kHelloPatienceMs) <= 0) return false;
    char bytes[512];
    ssize_t count = recv(connection, bytes, sizeof bytes, 0);
    if (count <= 0) return false;
    reader.Feed(std::string_view(bytes, static_cast<size_t>(count)));
  }
  return message.type == ConsoleMessageType::Hello && ReadHello(message.payload, hello);
}

void SendAndClose(int connection, const std::string& message) {
  send(connection, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  close(connection);
}

}  // namespace

PlacedConsole::PlacedConsole(PosixProcessRunner& processes)
    : processes_(processes),
      console_(std::make_unique<HeadlessConsole>()),
      callerFds_(CallerDescriptors(false, false, -1)) {
  processes_.SetShellElsewhere([this] {
    if (attached_ == nullptr) return false;
    attached_->RunShell();
    return true;
  });
}

PlacedConsole::~PlacedConsole() {
  processes_.SetShellElsewhere(nullptr);
  if (attached_ != nullptr) {
    // The attached console keeps the call's last frame.
    attached_->Present(LocalScreen());
    attached_.reset();
  }
  socket_.reset();
  if (readiness_ >= 0) close(readiness_);
  console_.reset();  // restores the terminal's settings while it is still open
  if (namedTerminal_ >= 0) close(namedTerminal_);
}

void PlacedConsole::OfferToConsoles(std::function<CallListing()> describe) {
  if (socket_ != nullptr || console_->Drawn()) return;
  std::string whyNot;
  const std::string directory = RunDirectoryPath(geteuid());
  if (!PrepareRunDirectory(directory, geteuid(), whyNot)) {
    Tell("Lintel: no sysop's console can attach: " + whyNot + "\n");
    return;
  }
  auto socket = std::make_unique<ConsoleSocket>(directory, describe().node, getpid());
  if (socket->fd() < 0) {
    Tell("Lintel: no sysop's console can attach: " + socket->whyNot() + "\n");
    return;
  }
  readiness_ = epoll_create1(EPOLL_CLOEXEC);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = socket->fd();
  if (readiness_ < 0 || epoll_ctl(readiness_, EPOLL_CTL_ADD, socket->fd(), &event) != 0) {
    Tell(std::string("Lintel: no sysop's console can attach: ") + std::strerror(errno) + "\n");
    if (readiness_ >= 0) close(readiness_);
    readiness_ = -1;
    return;
  }
  socket_ = std::move(socket);
  describe_ = std::move(describe);
  where_ += ", attachable at " + socket_->path();
}

DosKey PlacedConsole::ReadKey() {
  if (socket_ == nullptr) return console_->ReadKey();
  TakeConnections();
  if (attached_ == nullptr) return {};
  DosKey key = attached_->ReadKey();
  // Its connection closes with it, which takes it out of the readiness set.
  if (attached_->Lost()) attached_.reset();
  return key;
}

void PlacedConsole::TakeConnections() {
  for (int connection = socket_->Accept(); connection >= 0; connection = socket_->Accept()) {
    Serve(connection);
  }
}

void PlacedConsole::Serve(int connection) {
  // The kernel's word on who connected: only the door's own user or root
  // may see the call.
  if (!PeerMayAttach(connection, geteuid())) {
    return SendAndClose(connection, EncodeMessage(ConsoleMessageType::Refused, "not a call of this user's"));
  }
  ConsoleHello hello;
  if (!AwaitHello(connection, hello)) return (void)close(connection);
  if (hello.version != kConsoleProtocolVersion) {
    return SendAndClose(connection, EncodeMessage(ConsoleMessageType::Refused,
                                                  "the call speaks version " +
                                                      std::to_string(kConsoleProtocolVersion) +
                                                      " of the console protocol, not " +
                                                      std::to_string(hello.version)));
  }
  if (attached_ != nullptr && attached_->Lost()) attached_.reset();
  if (!hello.attach) {
    CallListing listing = describe_();
    if (attached_ != nullptr) listing.watchedFrom = attached_->terminal();
    return SendAndClose(connection, ListingMessage(listing));
  }
  if (attached_ != nullptr) {
    return SendAndClose(connection, EncodeMessage(ConsoleMessageType::Refused,
                                                  "the call is watched from " + attached_->terminal()));
  }
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = connection;
  if (epoll_ctl(readiness_, EPOLL_CTL_ADD, connection, &event) != 0) return (void)close(connection);
  const std::string accepted = EncodeMessage(ConsoleMessageType::Accepted);
  send(connection, accepted.data(), accepted.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  attached_ = std::make_unique<AttachedConsole>(connection, hello.terminal);
  // The first frame now: the door may be waiting a long while for its next step.
  attached_->Present(LocalScreen());
}

void PlacedConsole::PlaceBeforeTheCall() {
  // The standard streams are the caller's until the call is known: held
  // first, before any other call can take them as its console.
  HoldTerminal(STDIN_FILENO);
  HoldTerminal(STDOUT_FILENO);
  const std::string setting = ConsoleSetting();
  if (setting.empty() || setting == "stdio" || setting == "none" || namedTried_) return;
  if (MayBeAHandedLine(setting)) return;  // known once the drop file is read
  where_ = setting;
  OpenNamedTerminal(setting);
}

bool PlacedConsole::MayBeAHandedLine(const std::string& path) {
  // Any terminal the host left open may be the line a drop file not yet read
  // names; the standard streams are the caller's until the call is known.
  std::vector<int> handed = callerFds_;
  for (int fd = STDERR_FILENO + 1; fd < kHandedDescriptorsLooked; ++fd) {
    if (isatty(fd)) handed.push_back(fd);
  }
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;  // the open to come says why
  bool handedLine = IsCallersLine(fd, handed);
  close(fd);
  return handedLine;
}

void PlacedConsole::PlaceFor(bool localCall, int callerFd, bool namedDevice) {
  if (placed_) return;
  placed_ = true;
  callerFds_ = CallerDescriptors(true, localCall, callerFd);
  for (int fd : callerFds_) HoldTerminal(fd);
  PlacementFacts facts{ConsoleSetting(),
                       IsCallersLine(STDIN_FILENO, callerFds_) || IsCallersLine(STDOUT_FILENO, callerFds_),
                       namedDevice, isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)};
  const ConsoleSite site = ChooseConsoleSite(facts);
  const std::string refusedBefore = namedTried_ && drawnOn_ < 0 ? where_ : "";
  where_ = refusedBefore.empty() ? SiteText(site, facts) : refusedBefore;
  switch (site) {
    case ConsoleSite::Headless:
      break;
    case ConsoleSite::StandardStreams:
      if (!HoldTerminal(STDOUT_FILENO)) {
        Tell("Lintel: the standard streams are held by another call; the local console stays headless\n");
        where_ = "headless (the standard streams are held by another call)";
        break;
      }
      // A terminal that cannot carry it: the door still serves its caller.
      if (std::string whyNot; !DrawOn(STDOUT_FILENO, whyNot)) {
        Tell("Lintel: the local console is headless: " + whyNot + "\n");
        where_ = "headless (" + whyNot + ")";
      }
      break;
    case ConsoleSite::NamedTerminal:
      if (!namedTried_) {
        OpenNamedTerminal(facts.consoleSetting);
      } else if (namedTerminal_ >= 0 && IsCallersLine(namedTerminal_, callerFds_)) {
        // Opened before the call was known, and the call has its caller there.
        console_ = std::make_unique<HeadlessConsole>();
        drawnOn_ = -1;
        processes_.SetShellTerminal(-1);
        Tell("Lintel: LINTEL_CONSOLE=" + facts.consoleSetting +
             " is the caller's line; the local console stays headless\n");
        where_ = "headless (" + facts.consoleSetting + " is the caller's line)";
      }
      break;
    case ConsoleSite::CallersLine:
      // A local call whose console cannot be drawn there is served there instead.
      if (std::string whyNot; !NcursesConsole::TerminalTypeCarriesIt(whyNot)) {
        Tell("Lintel: the local console is headless: " + whyNot + "\n");
        where_ = "headless (" + whyNot + ")";
      } else {
        Tell("Lintel: LINTEL_CONSOLE=stdio is the caller's line; the local console stays headless\n");
      }
      break;
  }
}

void PlacedConsole::OpenNamedTerminal(const std::string& path) {
  namedTried_ = true;
  auto refuse = [&](const std::string& why) {
    Tell("Lintel: LINTEL_CONSOLE=" + path + " " + why + "; the local console stays headless\n");
    where_ = "headless (" + path + " " + why + ")";
  };
  // Non-blocking only for the open: a serial port without carrier would hold it.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(std::string("cannot be opened: ") + std::strerror(errno));
  if (!isatty(fd)) {
    close(fd);
    return refuse("is not a terminal");
  }
  if (IsCallersLine(fd, callerFds_)) {
    close(fd);
    return refuse("is the caller's line");
  }
  if (!HoldTerminal(fd)) {
    close(fd);
    return refuse("is held by another call");
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  namedTerminal_ = fd;
  if (std::string whyNot; !DrawOn(fd, whyNot)) return refuse("cannot be drawn on: " + whyNot);
  processes_.SetShellTerminal(fd);
}

bool PlacedConsole::DrawOn(int fd, std::string& whyNot) {
  int input = fd == STDOUT_FILENO ? STDIN_FILENO : fd;
  std::unique_ptr<NcursesConsole> drawn = NcursesConsole::Open(input, fd, whyNot);
  if (drawn == nullptr) return false;
  console_ = std::move(drawn);
  drawnOn_ = fd;
  return true;
}

void PlacedConsole::Tell(const std::string& message) {
  if (IsCallersLine(STDERR_FILENO, callerFds_)) return;
  // Leaving the screen first keeps the message on the sysop's terminal.
  if (drawnOn_ >= 0 && SameDevice(STDERR_FILENO, drawnOn_)) console_->Suspend();
  std::fputs(message.c_str(), stderr);
}

}  // namespace lintel
