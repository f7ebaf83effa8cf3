// Where port n's line comes from: the descriptor the drop file hands over
// (DOOR32.SYS), else what LINTEL_COM<n> names: standard input and output, a
// terminal device, or the host's own socket server ("tcp:HOST:PORT").
#pragma once

#include <string>

namespace lintel {

enum class LineKind {
  Stdio,      // descriptors 0 and 1, the host's
  Device,     // a terminal device the door opens itself
  Inherited,  // an open descriptor the host passed down
  Tcp,        // a connection the door makes to the host's server
};

struct LineSource {
  LineKind kind = LineKind::Stdio;
  std::string path;     // Device
  int fd = -1;          // Inherited
  std::string host;     // Tcp: a name or an IPv4 or IPv6 address
  std::string service;  // Tcp: the port
  bool telnetCall = false;  // the drop file calls the line a telnet line
};

// From the start-up, before the port opens: the caller is on handle (0 means
// standard input and output) for every port, whatever LINTEL_COM<n> says.
// Handle -1 names no line: LINTEL_COM<n> gives it, as for any port.
void HandOverLine(int handle, bool telnetCall);

// The line port n (1-4) opens.
LineSource SourceForPort(int port);

// The descriptor a line will be on, where it is known before it opens
// (standard input, a handed-over handle); -1 for a device or a connection.
int DescriptorBeforeOpen(const LineSource& source);

// The line as the sysop knows it: "the standard streams", a device's path,
// "descriptor N", "tcp:HOST:PORT".
std::string LineName(const LineSource& source);

// A LINTEL_COM<n> value: "stdio", "tcp:HOST:PORT" (an IPv6 HOST in
// brackets, or bare with the port after its last colon), else a device path.
LineSource ParseLineSetting(const std::string& setting);

}  // namespace lintel
