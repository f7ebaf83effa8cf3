// A loopback server that never accepts, its queue of connections full: a
// connect to it waits for its own time-out, as one to a host that has hung.
#pragma once

#include <string>
#include <vector>

namespace lintel {

class FullServer {
 public:
  FullServer();
  ~FullServer();
  FullServer(const FullServer&) = delete;
  FullServer& operator=(const FullServer&) = delete;

  int port() const { return port_; }
  // The port setting that names it: "tcp:127.0.0.1:PORT".
  std::string Setting() const { return "tcp:127.0.0.1:" + std::to_string(port_); }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;  // the connections that fill the queue
};

}  // namespace lintel
