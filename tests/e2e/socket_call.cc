#include "e2e/socket_call.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "e2e/caller_bytes.h"

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// A listening socket on a free loopback port, and that port.
int Listen(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  Require(fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
              listen(fd, 1) == 0 &&
              getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0,
          "listen on 127.0.0.1");
  port = ntohs(address.sin_port);
  return fd;
}

// Both ends of a loopback TCP connection: the caller's and the door's.
void Connected(int& caller, int& door) {
  int port = 0;
  int listener = Listen(port);
  caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  Require(caller >= 0 && connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0,
          "connect to 127.0.0.1");
  door = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  Require(door >= 0, "accept");
  close(listener);
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string Tail(std::string_view text) {
  constexpr size_t kShown = 1500;
  return Printable(text.size() > kShown ? text.substr(text.size() - kShown) : text);
}

}  // namespace

SocketCall::SocketCall(const DoorDirectory& door, const std::vector<std::string>& args,
                       const SocketCallOptions& options)
    : logPath_(door.LogPath().string()) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).substr(0, 7) != "LINTEL_") env.emplace_back(*e);
  }
  int doorEnd = -1;
  if (options.handleAt >= 0) {
    Connected(caller_, doorEnd);
  } else {
    int port = 0;
    listener_ = Listen(port);
    env.push_back("LINTEL_COM1=tcp:127.0.0.1:" + std::to_string(port));
  }
  env.insert(env.end(), options.environment.begin(), options.environment.end());
  std::vector<std::string> argv = {"reelix"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(env);
  std::string directory = door.path().string();
  int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  Require(in >= 0 && log >= 0, "open /dev/null or the log");

  pid_ = fork();
  Require(pid_ >= 0, "fork");
  if (pid_ == 0) {
    // Only async-signal-safe calls from here on.
    setsid();
    if (chdir(directory.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(log, 1);
    dup2(log, 2);
    if (doorEnd >= 0) {
      // dup2 leaves the copy open across exec; a descriptor already in place needs it said.
      if (doorEnd == options.handleAt) fcntl(doorEnd, F_SETFD, 0);
      else dup2(doorEnd, options.handleAt);
    }
    execve(REELIX_BINARY, argvPointers.data(), envPointers.data());
    _exit(127);
  }
  close(in);
  close(log);
  // Only the door holds its end: the caller's hang-up must reach it.
  if (doorEnd >= 0) close(doorEnd);
  pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  Require(pidFd_ >= 0, "pidfd_open");
  if (caller_ >= 0) fcntl(caller_, F_SETFL, fcntl(caller_, F_GETFL) | O_NONBLOCK);
}

SocketCall::~SocketCall() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {listener_, caller_, pidFd_}) {
    if (fd >= 0) close(fd);
  }
}

void SocketCall::Drain() {
  if (caller_ < 0) return;
  char chunk[4096];
  ssize_t n;
  while ((n = read(caller_, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) received_.append(chunk, n);
  }
}

bool SocketCall::Pull(int timeoutMs) {
  if (gone_) {
    Drain();
    return false;
  }
  // Until the door has connected, the server is what the caller's end waits on.
  const bool connecting = caller_ < 0 && listener_ >= 0;
  pollfd fds[2] = {{pidFd_, POLLIN, 0}, {connecting ? listener_ : caller_, POLLIN, 0}};
  int count = fds[1].fd >= 0 ? 2 : 1;
  if (poll(fds, count, timeoutMs) < 0 && errno != EINTR) return false;
  if (connecting && (fds[1].revents & POLLIN)) {
    caller_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    close(listener_);
    listener_ = -1;
  }
  Drain();
  if (fds[0].revents != 0) {
    gone_ = true;
    Drain();
  }
  return true;
}

testing::AssertionResult SocketCall::Find(std::string_view wanted, bool visible, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    std::string_view fresh = std::string_view(received_).substr(mark_);
    size_t end = std::string::npos;
    if (visible) {
      std::vector<size_t> origin;
      std::string text = Visible(fresh, &origin);
      size_t at = text.find(wanted);
      if (at != std::string::npos) end = origin[at + wanted.size() - 1] + 1;
    } else if (size_t at = fresh.find(wanted); at != std::string::npos) {
      end = at + wanted.size();
    }
    if (end != std::string::npos) {
      segment_ = std::string(fresh.substr(0, end));
      mark_ += end;
      return testing::AssertionSuccess();
    }
    int left = MillisecondsUntil(deadline);
    if (left == 0 || !Pull(left)) {
      return testing::AssertionFailure()
             << "the caller did not get \"" << Printable(wanted) << "\""
             << (gone_ ? " before the door ended" : " in time") << "; since the last wait it got: "
             << Tail(std::string_view(received_).substr(mark_)) << "\ndoor log: " << Log();
    }
  }
}

testing::AssertionResult SocketCall::Await(std::string_view text, int timeoutMs) {
  return Find(text, true, timeoutMs);
}

testing::AssertionResult SocketCall::AwaitBytes(std::string_view bytes, int timeoutMs) {
  return Find(bytes, false, timeoutMs);
}

testing::AssertionResult SocketCall::MeetProbe() {
  testing::AssertionResult probed = AwaitBytes("\x1b[6n");
  if (probed) Type("\x1b[1;1R");
  return probed;
}

void SocketCall::Type(std::string_view bytes) {
  while (!bytes.empty() && caller_ >= 0) {
    ssize_t n = send(caller_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{caller_, POLLOUT, 0};
      poll(&out, 1, 10000);
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(n);
  }
}

void SocketCall::HangUp() {
  Drain();
  if (caller_ >= 0) close(caller_);
  caller_ = -1;
}

testing::AssertionResult SocketCall::ExitsWith(int status, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!gone_) {
    int left = MillisecondsUntil(deadline);
    if (left == 0) break;
    Pull(left);
  }
  if (!gone_) kill(pid_, SIGKILL);
  int raw = 0;
  waitpid(pid_, &raw, 0);
  ended_ = true;
  Drain();
  if (!gone_) {
    return testing::AssertionFailure() << "the door was still running after " << timeoutMs
                                       << " ms; the caller last got: "
                                       << Tail(std::string_view(received_).substr(mark_))
                                       << "\ndoor log: " << Log();
  }
  if (!WIFEXITED(raw)) {
    return testing::AssertionFailure() << "the door was killed by signal " << WTERMSIG(raw)
                                       << "\ndoor log: " << Log();
  }
  if (WEXITSTATUS(raw) != status) {
    return testing::AssertionFailure() << "the door ended with status " << WEXITSTATUS(raw)
                                       << "\ndoor log: " << Log();
  }
  return testing::AssertionSuccess();
}

std::string SocketCall::Log() const {
  std::ifstream in(logPath_, std::ios::binary);
  return Tail(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

}  // namespace e2e
