// The holders of the caller's line found among real processes: the door is a
// child (or a grandchild) of the test, and the test, an intermediate process
// or a sibling holds the other end.
#include "platform/line/line_holders.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "platform/line/ancestors.h"
#include "support/stdio_child.h"

namespace lintel {

std::ostream& operator<<(std::ostream& out, Finding finding) {
  return out << (finding == Finding::Yes ? "Yes" : finding == Finding::No ? "No" : "Unknown");
}

namespace {

// Who keeps a descriptor that the test made, once the door runs; the door
// keeps them all.
enum Keeper : unsigned {
  kNobody = 0,
  kTest = 1,          // the door's parent, or its grandparent through an intermediate
  kIntermediate = 2,  // the door's parent when there is one between
  kSibling = 4,       // a child of the test that is no ancestor of the door
};

// The door's process tree. The intermediate's command name holds blanks and
// parentheses, as the walk up the chain must read past them.
struct Tree {
  std::vector<std::pair<int, unsigned>> held;  // a descriptor and its keepers
  bool intermediate = false;
  // Its descriptors cannot be read from the door: not dumpable, and the door
  // no longer root when the test is.
  bool unreadableIntermediate = false;
};

constexpr int kStatusBase = 10;  // the door exits with this + its finding

void LetGo(const Tree& tree, unsigned keeper) {
  for (auto [fd, keepers] : tree.held) {
    if ((keepers & keeper) == 0) close(fd);
  }
}

// Reads until every writer has closed its end.
void AwaitClosed(int fd) {
  char byte;
  while (read(fd, &byte, 1) > 0 || errno == EINTR) errno = 0;
}

using Check = std::function<Finding(const Ancestry&)>;

// The door's ancestors up to the test: what lies above the test is the
// machine's, and may not be readable.
std::optional<Ancestry> AncestorsUpTo(pid_t test) {
  Ancestry ancestry = Ancestors();
  auto at = std::find(ancestry.pids.begin(), ancestry.pids.end(), test);
  if (at == ancestry.pids.end()) return std::nullopt;
  ancestry.pids.erase(at + 1, ancestry.pids.end());
  ancestry.complete = true;
  return ancestry;
}

[[noreturn]] void BeTheDoor(const Tree& tree, pid_t test, int ready[2], const Check& check) {
  close(ready[1]);
  AwaitClosed(ready[0]);
  if (tree.unreadableIntermediate && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
  std::optional<Ancestry> ancestry = AncestorsUpTo(test);
  if (!ancestry) _exit(3);
  _exit(kStatusBase + static_cast<int>(check(*ancestry)));
}

// Runs check in the door once every other process has let go of what it does
// not keep; the door's finding, or empty when a process failed. Closes every
// descriptor of the tree in the test.
std::optional<Finding> RunDoor(const Tree& tree, const Check& check) {
  pid_t test = getpid();
  // ready: the door waits until all others have let go. stop: the sibling
  // holds on until the door has ended.
  int ready[2], stop[2];
  if (pipe(ready) != 0 || pipe(stop) != 0) return std::nullopt;
  pid_t sibling = -1;
  for (auto [fd, keepers] : tree.held) {
    if ((keepers & kSibling) == 0 || sibling >= 0) continue;
    sibling = fork();
    if (sibling == 0) {
      close(ready[0]);
      close(ready[1]);
      close(stop[1]);
      LetGo(tree, kSibling);
      AwaitClosed(stop[0]);
      _exit(0);
    }
  }
  pid_t child = fork();
  if (child == 0) {
    close(stop[0]);
    close(stop[1]);
    if (!tree.intermediate) BeTheDoor(tree, test, ready, check);
    prctl(PR_SET_NAME, "odd) name (x");
    if (tree.unreadableIntermediate) prctl(PR_SET_DUMPABLE, 0);
    pid_t door = fork();
    if (door == 0) BeTheDoor(tree, test, ready, check);
    LetGo(tree, kIntermediate);
    close(ready[1]);
    _exit(door < 0 ? 4 : ExitStatus(door));
  }
  LetGo(tree, kTest);
  close(ready[1]);
  close(ready[0]);
  int status = child < 0 ? -1 : ExitStatus(child);
  close(stop[1]);
  close(stop[0]);
  if (sibling > 0) ExitStatus(sibling);
  for (auto [fd, keepers] : tree.held) {
    if ((keepers & kTest) != 0) close(fd);
  }
  if (status < kStatusBase || status > kStatusBase + 2) return std::nullopt;
  return static_cast<Finding>(status - kStatusBase);
}

enum class Connection { Tcp4, Tcp6, MappedClient, MappedServer, Unix };

// A connected pair: the door's end and the other one.
struct Pair {
  int door = -1;
  int other = -1;
};

// A TCP connection through a listener on listenAddress; the door gets the
// connecting side, or the accepted one when doorAccepts.
std::optional<Pair> TcpPair(const char* listenAddress, int family, const char* connectAddress, int connectFamily,
                            bool doorAccepts) {
  sockaddr_storage address{};
  socklen_t size = 0;
  auto setAddress = [&](int addressFamily, const char* text, uint16_t port) {
    address = {};
    if (addressFamily == AF_INET) {
      auto& in = reinterpret_cast<sockaddr_in&>(address);
      in.sin_family = AF_INET;
      in.sin_port = htons(port);
      inet_pton(AF_INET, text, &in.sin_addr);
      size = sizeof in;
    } else {
      auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
      in6.sin6_family = AF_INET6;
      in6.sin6_port = htons(port);
      inet_pton(AF_INET6, text, &in6.sin6_addr);
      size = sizeof in6;
    }
  };
  int listener = socket(family, SOCK_STREAM, 0);
  int dualStack = 0;
  if (family == AF_INET6) setsockopt(listener, IPPROTO_IPV6, IPV6_V6ONLY, &dualStack, sizeof dualStack);
  setAddress(family, listenAddress, 0);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(listener);
    return std::nullopt;
  }
  uint16_t port = family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in&>(address).sin_port)
                                    : ntohs(reinterpret_cast<sockaddr_in6&>(address).sin6_port);
  int client = socket(connectFamily, SOCK_STREAM, 0);
  setAddress(connectFamily, connectAddress, port);
  int accepted = -1;
  if (connect(client, reinterpret_cast<sockaddr*>(&address), size) == 0) accepted = accept(listener, nullptr, nullptr);
  close(listener);
  if (accepted < 0) {
    close(client);
    return std::nullopt;
  }
  return doorAccepts ? Pair{accepted, client} : Pair{client, accepted};
}

std::optional<Pair> MakePair(Connection connection) {
  switch (connection) {
    case Connection::Tcp4:
      return TcpPair("127.0.0.1", AF_INET, "127.0.0.1", AF_INET, false);
    case Connection::Tcp6:
      return TcpPair("::1", AF_INET6, "::1", AF_INET6, false);
    // An IPv4 side and an IPv6 one that sees it as ::ffff:127.0.0.1.
    case Connection::MappedClient:
      return TcpPair("::", AF_INET6, "127.0.0.1", AF_INET, false);
    case Connection::MappedServer:
      return TcpPair("::", AF_INET6, "127.0.0.1", AF_INET, true);
    case Connection::Unix: {
      int fds[2];
      if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return std::nullopt;
      return Pair{fds[0], fds[1]};
    }
  }
  return std::nullopt;
}

TEST(LineHoldersTest, SocketPeerHeldByAnAncestor) {
  constexpr Connection kConnections[] = {Connection::Tcp4, Connection::Tcp6, Connection::MappedClient,
                                         Connection::MappedServer, Connection::Unix};
  constexpr const char* kConnectionNames[] = {"IPv4", "IPv6", "IPv4 to a dual-stack listener",
                                              "accepted on a dual-stack listener", "Unix socket pair"};
  struct Holder {
    const char* name;
    unsigned otherKeepers;
    bool intermediate;
    Finding expected;
  };
  const Holder holders[] = {
      {"the parent holds the other end", kTest, false, Finding::Yes},
      {"the grandparent holds it", kTest, true, Finding::Yes},
      {"the intermediate parent holds it", kIntermediate, true, Finding::Yes},
      {"a sibling holds it", kSibling, false, Finding::No},
      {"a sibling holds it, through an intermediate", kSibling, true, Finding::No},
      // The host hung up: the other end is closed.
      {"no one holds it", kNobody, false, Finding::No},
  };
  for (size_t c = 0; c < std::size(kConnections); ++c) {
    for (const Holder& holder : holders) {
      SCOPED_TRACE(std::string(kConnectionNames[c]) + ": " + holder.name);
      std::optional<Pair> pair = MakePair(kConnections[c]);
      if (!pair && kConnections[c] != Connection::Tcp4 && kConnections[c] != Connection::Unix) {
        std::printf("skipped %s: not available here\n", kConnectionNames[c]);
        continue;
      }
      ASSERT_TRUE(pair);
      Tree tree{{{pair->door, kNobody}, {pair->other, holder.otherKeepers}}, holder.intermediate, false};
      int door = pair->door;
      EXPECT_EQ(RunDoor(tree, [door](const Ancestry& ancestry) { return SocketPeerHeldByAncestor(door, ancestry); }), holder.expected);
    }
  }
}

TEST(LineHoldersTest, NoPeerOrTheProcessItselfIsNo) {
  int null = open("/dev/null", O_RDWR);
  int unconnected = socket(AF_INET, SOCK_STREAM, 0);
  std::optional<Pair> tcp = MakePair(Connection::Tcp4);
  ASSERT_TRUE(tcp);
  struct Case {
    const char* name;
    int fd;
    Finding expected;
  };
  const Case cases[] = {
      {"/dev/null", null, Finding::No},
      {"an unconnected socket", unconnected, Finding::No},
      {"a closed descriptor", 1000, Finding::No},
      // Both ends are this process's own, and it is no ancestor of itself.
      {"a connection the process made itself", tcp->door, Finding::No},
  };
  const Ancestry parentOnly{{getppid()}, true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SocketPeerHeldByAncestor(c.fd, parentOnly), c.expected);
  }
  for (int fd : {null, unconnected, tcp->door, tcp->other}) close(fd);
}

// An ancestor that holds the other end but whose descriptors the door cannot
// read, with no other ancestor holding it: /proc cannot say.
TEST(LineHoldersTest, SocketPeerHeldOutOfSightIsUnknown) {
  for (Connection connection : {Connection::Tcp4, Connection::Unix}) {
    SCOPED_TRACE(connection == Connection::Tcp4 ? "IPv4" : "Unix socket pair");
    std::optional<Pair> pair = MakePair(connection);
    ASSERT_TRUE(pair);
    Tree tree{{{pair->door, kNobody}, {pair->other, kIntermediate}}, true, true};
    int door = pair->door;
    EXPECT_EQ(RunDoor(tree, [door](const Ancestry& ancestry) { return SocketPeerHeldByAncestor(door, ancestry); }), Finding::Unknown);
  }
}

enum class Terminal { Slave, DevTty, DevNull, Master };

TEST(LineHoldersTest, PtyBridgedByTheSocketsHolder) {
  struct Case {
    const char* name;
    Terminal terminal;
    unsigned masterKeepers;
    unsigned socketKeepers;  // the door's socket itself
    unsigned peerKeepers;    // the other end of that socket
    bool intermediate;
    bool unreadableIntermediate;
    Finding expected;
  };
  const Case cases[] = {
      {"the parent holds the master and the socket", Terminal::Slave, kTest, kTest, kNobody, false, false,
       Finding::Yes},
      {"the grandparent holds both", Terminal::Slave, kTest, kTest, kNobody, true, false, Finding::Yes},
      {"the door's terminal named /dev/tty", Terminal::DevTty, kTest, kTest, kNobody, false, false, Finding::Yes},
      {"a sibling holds the master", Terminal::Slave, kSibling, kTest, kNobody, false, false, Finding::No},
      {"the master's holder holds only the socket's other end", Terminal::Slave, kTest, kNobody, kTest, false, false,
       Finding::No},
      {"the master's holder holds no socket, another ancestor does", Terminal::Slave, kIntermediate, kTest, kNobody,
       true, false, Finding::No},
      {"no one else holds the master", Terminal::Slave, kNobody, kTest, kNobody, false, false, Finding::No},
      {"the terminal is /dev/null", Terminal::DevNull, kTest, kTest, kNobody, false, false, Finding::No},
      {"the terminal is the master itself", Terminal::Master, kTest, kTest, kNobody, false, false, Finding::No},
      {"the holder of both cannot be read", Terminal::Slave, kIntermediate, kIntermediate, kNobody, true, true,
       Finding::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::optional<Pair> socket = MakePair(Connection::Unix);
    ASSERT_TRUE(socket);
    Tree tree{{{master, c.masterKeepers}, {slave, kNobody}, {socket->door, c.socketKeepers},
               {socket->other, c.peerKeepers}},
              c.intermediate,
              c.unreadableIntermediate};
    Terminal terminal = c.terminal;
    int door = socket->door;
    EXPECT_EQ(RunDoor(tree,
                      [=](const Ancestry& ancestry) {
                        int fd = terminal == Terminal::Master ? master : slave;
                        if (terminal == Terminal::DevNull) fd = open("/dev/null", O_RDWR);
                        if (terminal == Terminal::DevTty) {
                          // As a host starts a door: leading a session with the pty.
                          if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(5);
                          fd = open("/dev/tty", O_RDWR | O_NOCTTY);
                        }
                        return PtyBridgedBySocketHolder(fd, door, ancestry);
                      }),
              c.expected);
  }
}

// The walk of the door's own, up to pid 1: the host it reaches first holds
// both lines, whatever lies above the test.
TEST(LineHoldersTest, TheWholeWalkFindsTheHost) {
  std::optional<Pair> relay = MakePair(Connection::Tcp4);
  ASSERT_TRUE(relay);
  Tree relayTree{{{relay->door, kNobody}, {relay->other, kTest}}, true, false};
  int door = relay->door;
  EXPECT_EQ(RunDoor(relayTree, [door](const Ancestry&) { return SocketPeerHeldByAncestor(door); }), Finding::Yes);

  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::optional<Pair> socket = MakePair(Connection::Unix);
  ASSERT_TRUE(socket);
  Tree bridgeTree{{{master, kTest}, {slave, kNobody}, {socket->door, kTest}, {socket->other, kNobody}}, false, false};
  int line = socket->door;
  EXPECT_EQ(RunDoor(bridgeTree, [=](const Ancestry&) { return PtyBridgedBySocketHolder(slave, line); }),
            Finding::Yes);
}

}  // namespace
}  // namespace lintel
