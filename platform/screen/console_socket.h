// The Unix socket on which one call listens for a sysop's console, in the
// run directory of the door's uid: node-N for node N (pid-P when the call
// names no node), node-N-P when a live call already has node-N. Mode 0600;
// the listening end removes it when it goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace lintel {

class ConsoleSocket {
 public:
  // Listens in directory for node (0: none named) of process pid; when it
  // cannot, fd() is -1 and whyNot() says why.
  ConsoleSocket(const std::string& directory, int node, pid_t pid);
  ~ConsoleSocket();
  ConsoleSocket(const ConsoleSocket&) = delete;
  ConsoleSocket& operator=(const ConsoleSocket&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  const std::string& whyNot() const { return whyNot_; }
  // The next waiting connection (non-blocking, close-on-exec), -1 when none.
  int Accept();

 private:
  bool Bind(const std::string& path);

  int fd_ = -1;
  std::string path_;
  std::string whyNot_;
};

// A connection to the socket at path, -1 with errno set when there is none.
int ConnectToSocket(const std::string& path);

// Whether the process at the other end of connection may see the call of a
// door run by doorUid: the kernel's account of its uid (SO_PEERCRED) is the
// door's own or root's.
bool PeerMayAttach(int connection, uid_t doorUid);

}  // namespace lintel
