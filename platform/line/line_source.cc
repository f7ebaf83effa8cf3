/*
 * Decides which line a port uses without opening anything. A hand-over, once recorded, is kept in
 * one record shared by all ports, and SourceForPort consults it before it parses the port's own
 * setting. The resulting LineSource fills only the fields its kind needs, and the naming and
 * descriptor queries switch on that kind.
 */
#include "platform/line/line_source.h"

#include <unistd.h>

#include "platform/basics/state_reset.h"
#include "platform/line/serial_line.h"

namespace lintel {

namespace {

struct HandedLine {
  bool given = false;
  int handle = 0;
  bool telnetCall = false;
};

HandedLine handedLine;
const StateReset handedLineReset{ToDefaults(handedLine)};

constexpr std::string_view kTcpPrefix = "tcp:";
constexpr int kNoHandle = -1;

LineSource TcpSource(std::string_view address) {
  LineSource source;
  source.kind = LineKind::Tcp;
  // The last colon splits host from port, since an IPv6 address has colons itself: "[::1]:2323"
  // gives host "::1" and service "2323".
  size_t colon = address.rfind(':');
  if (colon == std::string_view::npos) {
    source.host = address;  // no port: the connect fails and says so
    return source;
  }
  std::string_view host = address.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  source.host = host;
  source.service = address.substr(colon + 1);
  return source;
}

}  // namespace

void HandOverLine(int handle, bool telnetCall) { handedLine = {true, handle, telnetCall}; }

LineSource SourceForPort(int port) {
  if (!handedLine.given) return ParseLineSetting(SerialDevicePath(port));
  if (handedLine.handle == kNoHandle) {
    LineSource source = ParseLineSetting(SerialDevicePath(port));
    // Set after parsing, which leaves the flag false: the setting names the line, but the drop
    // file still says whether it is telnet.
    source.telnetCall = handedLine.telnetCall;
    return source;
  }
  LineSource source;
  // Handle 0 keeps the default Stdio kind, so output goes to descriptor 1; as Inherited,
  // descriptor 0 would serve both directions.
  if (handedLine.handle != 0) {
    source.kind = LineKind::Inherited;
    source.fd = handedLine.handle;
  }
  source.telnetCall = handedLine.telnetCall;
  return source;
}

int DescriptorBeforeOpen(const LineSource& source) {
  switch (source.kind) {
    case LineKind::Stdio: return STDIN_FILENO;
    case LineKind::Inherited: return source.fd;
    case LineKind::Device:
    case LineKind::Tcp: return -1;
  }
  return -1;
}

std::string LineName(const LineSource& source) {
  switch (source.kind) {
    case LineKind::Stdio: return "the standard streams";
    case LineKind::Device: return source.path;
    case LineKind::Inherited: return "descriptor " + std::to_string(source.fd);
    case LineKind::Tcp: {
      // Brackets go back around an IPv6 host, so the name parses to the same host and port again.
      bool ipv6 = source.host.find(':') != std::string::npos;
      return std::string(kTcpPrefix) + (ipv6 ? "[" + source.host + "]" : source.host) + ":" +
             source.service;
    }
  }
  return "";
}

LineSource ParseLineSetting(const std::string& setting) {
  if (setting == "stdio") return {};
  if (setting.starts_with(kTcpPrefix)) {
    return TcpSource(std::string_view(setting).substr(kTcpPrefix.size()));
  }
  LineSource source;
  source.kind = LineKind::Device;
  source.path = setting;
  return source;
}

}  // namespace lintel
