#include "platform/line/tcp_peer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintel {

namespace {

// About a hundred thousand sockets; beyond it we do not say.
constexpr size_t kTableCap = 16 * 1024 * 1024;
constexpr size_t kBlock = 64 * 1024;

// An address as the IPv6 table shows it, IPv4 ones mapped, and a port.
struct Endpoint {
  std::array<uint8_t, 16> address{};
  uint16_t port = 0;
  bool operator==(const Endpoint&) const = default;
};

std::optional<Endpoint> FromSockaddr(const sockaddr_storage& storage) {
  Endpoint endpoint;
  if (storage.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(storage);
    endpoint.address[10] = 0xff;
    endpoint.address[11] = 0xff;
    std::memcpy(endpoint.address.data() + 12, &in.sin_addr, 4);
    endpoint.port = ntohs(in.sin_port);
    return endpoint;
  }
  if (storage.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(storage);
    std::memcpy(endpoint.address.data(), &in6.sin6_addr, 16);
    endpoint.port = ntohs(in6.sin6_port);
    return endpoint;
  }
  return std::nullopt;
}

template <typename Number>
bool ParseHex(std::string_view text, Number& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return error == std::errc() && end == text.data() + text.size();
}

// "0100007F:9115" or 32 hex digits and a port. The kernel prints each 32-bit
// word of the address as the number its bytes make in this machine's order,
// and the port as a number.
std::optional<Endpoint> ParseTableEndpoint(std::string_view text) {
  size_t colon = text.find(':');
  if (colon != 8 && colon != 32) return std::nullopt;
  std::array<uint8_t, 16> raw{};
  for (size_t word = 0; word * 8 < colon; ++word) {
    uint32_t value = 0;
    if (!ParseHex(text.substr(word * 8, 8), value)) return std::nullopt;
    std::memcpy(raw.data() + word * 4, &value, 4);
  }
  Endpoint endpoint;
  if (!ParseHex(text.substr(colon + 1), endpoint.port)) return std::nullopt;
  if (colon == 8) {
    endpoint.address[10] = 0xff;
    endpoint.address[11] = 0xff;
    std::memcpy(endpoint.address.data() + 12, raw.data(), 4);
  } else {
    endpoint.address = raw;
  }
  return endpoint;
}

// The fields of a table line: "sl local remote st queues timer retransmits
// uid timeout inode ..."; the inode when local and remote are the ones
// sought.
std::optional<ino_t> MatchLine(std::string_view line, const Endpoint& local, const Endpoint& remote) {
  std::string_view fields[10];
  size_t count = 0;
  while (count < 10) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    line.remove_prefix(start);
    size_t end = line.find(' ');
    fields[count++] = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  }
  std::optional<Endpoint> lineLocal = ParseTableEndpoint(fields[1]);
  std::optional<Endpoint> lineRemote = ParseTableEndpoint(fields[2]);
  if (!lineLocal || !lineRemote || *lineLocal != local || *lineRemote != remote) return std::nullopt;
  ino_t inode = 0;
  auto [end, error] = std::from_chars(fields[9].data(), fields[9].data() + fields[9].size(), inode);
  if (error != std::errc() || end != fields[9].data() + fields[9].size()) return std::nullopt;
  return inode;
}

// Reads the table line by line; Elsewhere when read through with no match,
// or when it may be missing and is (a machine without IPv6 has no IPv6 table).
TcpPeer SearchTable(const char* path, bool mayBeMissing, const Endpoint& local, const Endpoint& remote) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && mayBeMissing) return {TcpPeer::Where::Elsewhere, 0};
  if (fd < 0) return {};
  std::vector<char> block(kBlock);
  std::string pending;
  size_t total = 0;
  TcpPeer found{TcpPeer::Where::Elsewhere, 0};
  for (;;) {
    ssize_t n = read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (total += static_cast<size_t>(n)) > kTableCap) {
      found = {};
      break;
    }
    if (n == 0) break;
    pending.append(block.data(), static_cast<size_t>(n));
    size_t start = 0;
    for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
      if (std::optional<ino_t> inode = MatchLine(std::string_view(pending).substr(start, end - start), local, remote)) {
        close(fd);
        return {TcpPeer::Where::Here, *inode};
      }
    }
    pending.erase(0, start);
  }
  close(fd);
  return found;
}

}  // namespace

TcpPeer FindTcpPeer(int fd) {
  sockaddr_storage ours{};
  sockaddr_storage theirs{};
  socklen_t oursSize = sizeof ours;
  socklen_t theirsSize = sizeof theirs;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &oursSize) != 0 ||
      getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &theirsSize) != 0) {
    return {};
  }
  std::optional<Endpoint> local = FromSockaddr(ours);
  std::optional<Endpoint> remote = FromSockaddr(theirs);
  if (!local || !remote) return {};
  // The peer's local address is our remote one, and its remote our local.
  TcpPeer peer = SearchTable("/proc/net/tcp", false, *remote, *local);
  if (peer.where == TcpPeer::Where::Here) return peer;
  TcpPeer peer6 = SearchTable("/proc/net/tcp6", true, *remote, *local);
  if (peer6.where == TcpPeer::Where::Here) return peer6;
  if (peer.where == TcpPeer::Where::Unreadable || peer6.where == TcpPeer::Where::Unreadable) return {};
  return {TcpPeer::Where::Elsewhere, 0};
}

}  // namespace lintel
