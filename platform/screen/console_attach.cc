/*
 * The sysop's side of the console socket: lists the running calls of a user, or attaches this
 * terminal to one of them. Both start from the user's run directory, where each call is found by
 * its socket name, and open a connection with a hello that says whether it wants a listing or to
 * attach. An accepted attachment goes to Watch, which draws the frames it receives, sends keys
 * back and runs the sysop's shell when the call asks for it. One message reader must serve a
 * connection from its first answer to its end, since it holds bytes read ahead.
 */
#include "platform/screen/console_attach.h"

#include <dirent.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/basics/run_directory.h"
#include "platform/screen/console_protocol.h"
#include "platform/screen/console_socket.h"
#include "platform/screen/ncurses_console.h"

namespace lintel {

namespace {

constexpr char kDetachKey = 0x1D;  // Ctrl-]
// The call answers a hello at its next step, which may wait on a slow disk.
constexpr int kAnswerPatienceMs = 5000;

// An empty path means the directory cannot be used, and whyNot then says why; AttachToCall and
// ListCalls test the path before they go on.
struct Directory {
  std::string path;
  std::string whyNot;
};

// The run directory of user's calls, checked as the door checks it.
Directory RunDirectoryOf(const std::string& user) {
  // With no user named, the calls are those of whoever runs the program.
  uid_t uid = getuid();
  if (!user.empty()) {
    const passwd* entry = getpwnam(user.c_str());
    if (entry == nullptr) return {"", "no user named " + user};
    if (entry->pw_uid != uid && uid != 0) return {"", "only root may look at another user's calls"};
    uid = entry->pw_uid;
  }
  Directory directory{RunDirectoryPath(uid), ""};
  if (!CheckRunDirectory(directory.path, uid, directory.whyNot)) directory.path.clear();
  return directory;
}

// The socket names of calls, sorted: node-N, node-N-P, pid-P.
std::vector<std::string> SocketNames(const std::string& directory) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
  // A directory that cannot be opened gives the same empty list as one without calls.
  if (listing == nullptr) return names;
  while (const dirent* entry = readdir(listing.get())) {
    std::string name = entry->d_name;
    if (name.rfind("node-", 0) == 0 || name.rfind("pid-", 0) == 0) names.push_back(name);
  }
  // Sorted as text, so node-10 comes before node-2.
  std::sort(names.begin(), names.end());
  return names;
}

// How --nodes names a socket, and --attach takes it back.
std::string NodeName(const std::string& socketName) {
  // "node-3" becomes "3" and "node-3-812" becomes "3-812", while "pid-812" stays whole; SocketName
  // turns each of them back into the socket's name.
  return socketName.rfind("node-", 0) == 0 ? socketName.substr(5) : socketName;
}
std::string SocketName(const std::string& node) {
  return node.rfind("pid-", 0) == 0 ? node : "node-" + node;
}

// MSG_NOSIGNAL makes a connection closed at the other end show up as a false result here instead
// of a SIGPIPE that would end the program.
bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t count = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    sent += static_cast<size_t>(count);
  }
  return true;
}

// Reads until the next whole message; false at the connection's end.
bool Receive(int fd, ConsoleMessageReader& reader, ConsoleMessage& message, int timeoutMs) {
  // The reader is asked before the socket, because one read can bring several messages and a poll
  // would then wait for bytes already here. The time-out starts anew with each poll, so a message
  // arriving in pieces may take longer than timeoutMs in all.
  while (!reader.Next(message)) {
    pollfd in{fd, POLLIN, 0};
    int ready = poll(&in, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || reader.Broken()) return false;
    char bytes[8192];
    ssize_t count = recv(fd, bytes, sizeof bytes, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    reader.Feed(std::string_view(bytes, static_cast<size_t>(count)));
  }
  return true;
}

// A connection to the call at socketName that has said hello; -1 when the
// call is gone (a socket left behind is no call).
int Greet(const std::string& directory, const std::string& socketName, bool attach) {
  int fd = ConnectToSocket(directory + "/" + socketName);
  if (fd < 0) return -1;
  const char* terminal = ttyname(STDIN_FILENO);
  ConsoleHello hello{.version = kConsoleProtocolVersion,
                     .attach = attach,
                     .terminal = terminal != nullptr ? terminal : "a terminal with no name"};
  if (!SendAll(fd, HelloMessage(hello))) {
    close(fd);
    return -1;
  }
  return fd;
}

// Asks over a connection of its own, closed again before returning. No value means that the call
// could not be reached, gave no answer in time or answered with something other than a readable
// listing; AttachToCall uses this to tell live calls from sockets left behind.
std::optional<CallListing> AskListing(const std::string& directory, const std::string& socketName) {
  int fd = Greet(directory, socketName, false);
  if (fd < 0) return std::nullopt;
  ConsoleMessageReader reader;
  ConsoleMessage message;
  CallListing listing;
  bool listed = Receive(fd, reader, message, kAnswerPatienceMs) &&
                message.type == ConsoleMessageType::Listing && ReadListing(message.payload, listing);
  close(fd);
  if (!listed) return std::nullopt;
  return listing;
}

// The sysop's shell, on this terminal, as the sysop's own process: an
// interactive shell takes the terminal for its jobs and gives it back.
void RunShellHere() {
  const char* shell = std::getenv("SHELL");
  const std::string program = shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInterrupt, oldQuit;
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  pid_t pid = fork();
  if (pid == 0) {
    // Ignored signals stay ignored across exec, so the child puts the old handling back before it
    // becomes the shell.
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec failed. _exit skips the exit handlers and stream buffers copied from
    // the parent, which would otherwise run or be written twice.
    _exit(127);
  }
  if (pid > 0) {
    // A signal must not cut the wait short, or the console would draw again while the shell still
    // has the terminal.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
}

// Only Lost makes AttachToCall return 1; a detach and the end of the call both count as success.
enum class Outcome { Detached, CallEnded, Lost };

// Draws frames and sends keys until a detach, the call's end or a lost connection.
Outcome Watch(int fd, ConsoleMessageReader& reader, NcursesConsole& console) {
  ScreenModel screen;
  while (true) {
    ConsoleMessage message;
    // Messages are taken before the first poll, since frames may have arrived together with the
    // acceptance and already sit in the reader.
    while (reader.Next(message)) {
      switch (message.type) {
        case ConsoleMessageType::Frame:
          if (int bells = 0; ReadFrame(message.payload, screen, bells)) {
            // Bells travel beside the frame, not in it, so they are put into the model as that
            // many BEL characters for Present to find.
            screen.Write(std::string(static_cast<size_t>(bells), '\a'));
            console.Present(screen);
          }
          break;
        case ConsoleMessageType::ShellStart:
          console.Suspend();
          RunShellHere();
          console.Resume();
          console.Present(screen);
          // Sent last: the call waits for this message and sends no frames until then, so the
          // screen is back before new ones arrive.
          if (!SendAll(fd, EncodeMessage(ConsoleMessageType::ShellEnd))) return Outcome::Lost;
          break;
        case ConsoleMessageType::CallEnded: return Outcome::CallEnded;
        default: break;
      }
    }
    if (reader.Broken()) return Outcome::Lost;
    pollfd fds[2] = {{fd, POLLIN, 0}, {console.InputFd(), POLLIN, 0}};
    if (fds[1].fd < 0) return Outcome::Detached;  // the sysop's terminal is gone
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return Outcome::Lost;
    }
    // A hang-up or an error counts too, not just input; recv then reports it with a count of 0 or
    // less.
    if (fds[0].revents != 0) {
      char bytes[8192];
      ssize_t count = recv(fd, bytes, sizeof bytes, 0);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return Outcome::Lost;
      reader.Feed(std::string_view(bytes, static_cast<size_t>(count)));
    }
    if (fds[1].revents != 0) {
      // One wake-up can bring several keys, so they are read until an empty one says there are no
      // more. Keys typed before the detach key have already been sent; the detach key itself is
      // not passed on.
      for (DosKey key = console.ReadKey(); !key.empty(); key = console.ReadKey()) {
        if (key == std::string(1, kDetachKey)) return Outcome::Detached;
        if (!SendAll(fd, EncodeMessage(ConsoleMessageType::Key, key))) return Outcome::Lost;
      }
    }
  }
}

}  // namespace

int AttachToCall(const std::string& program, const std::string& node, const std::string& user, std::ostream& err) {
  const Directory directory = RunDirectoryOf(user);
  if (directory.path.empty()) {
    err << program << ": no call to attach to: " << directory.whyNot << "\n";
    return 1;
  }
  std::string socketName = node.empty() ? "" : SocketName(node);
  // With no node named, each socket is asked for a listing and those that answer count as live. Of
  // two sockets with one left behind by a dead call, the other is chosen; with none or several
  // live, the sysop gets a message and 1 is returned.
  if (node.empty()) {
    std::vector<std::string> live;
    for (const std::string& name : SocketNames(directory.path)) {
      if (AskListing(directory.path, name)) live.push_back(name);
    }
    if (live.size() != 1) {
      err << (live.empty() ? program + ": no call to attach to\n"
                           : program + ": more than one call; name its node (see " + program + " --nodes)\n");
      return 1;
    }
    socketName = live.front();
  }
  // A fresh connection, since the one used for the listing is closed. The call may have ended in
  // between, so this can fail even for a call just found live.
  const int fd = Greet(directory.path, socketName, true);
  if (fd < 0) {
    err << program << ": node " << NodeName(socketName) << " has no call\n";
    return 1;
  }
  ConsoleMessageReader reader;
  ConsoleMessage answer;
  if (!Receive(fd, reader, answer, kAnswerPatienceMs) || answer.type != ConsoleMessageType::Accepted) {
    err << program << ": node " << NodeName(socketName) << " refused the console"
        << (answer.type == ConsoleMessageType::Refused ? ": " + answer.payload : std::string()) << "\n";
    close(fd);
    return 1;
  }
  std::string whyNot;
  // The terminal is taken over only after the call has accepted, so the refusals above are printed
  // on an ordinary screen.
  std::unique_ptr<NcursesConsole> console = NcursesConsole::Open(STDIN_FILENO, STDOUT_FILENO, whyNot);
  if (console == nullptr) {
    err << program << ": the call's console cannot be drawn here: " << whyNot << "\n";
    close(fd);
    return 1;
  }
  const Outcome outcome = Watch(fd, reader, *console);
  close(fd);
  // Must come before the message below, which would otherwise be written while curses still holds
  // the terminal.
  console.reset();  // leaves the last frame on the terminal
  if (outcome == Outcome::Lost) {
    err << program << ": the connection to node " << NodeName(socketName) << " was lost\n";
    return 1;
  }
  return 0;
}

int ListCalls(const std::string& program, const std::string& user, std::ostream& out, std::ostream& err) {
  const Directory directory = RunDirectoryOf(user);
  if (directory.path.empty()) {
    err << program << ": no calls to list: " << directory.whyNot << "\n";
    return 1;
  }
  for (const std::string& name : SocketNames(directory.path)) {
    std::optional<CallListing> call = AskListing(directory.path, name);
    // A call that ended, or did not answer in time, is left out without a message and the listing
    // goes on with the next.
    if (!call) continue;
    out << "node " << NodeName(name) << "  " << call->caller << "  " << call->format << "  "
        << call->line << "  " << call->minutesLeft << " min left  " << call->minutesInDoor
        << " min in the door  "
        << (call->watchedFrom.empty() ? "not watched" : "watched from " + call->watchedFrom) << "\n";
  }
  // Finding no calls still returns 0; 1 here means that writing to out failed.
  return out ? 0 : 1;
}

}  // namespace lintel
