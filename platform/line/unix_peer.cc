#include "platform/line/unix_peer.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace lintel {

namespace {

// The kernel answers a request for one socket while it is sent; the wait
// only bounds a kernel that does not.
constexpr int kAnswerWaitMs = 1000;

struct Request {
  nlmsghdr header;
  unix_diag_req body;
};

}  // namespace

std::optional<ino_t> UnixPeerInode(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::nullopt;
  int diag = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (diag < 0) return std::nullopt;
  Request request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  request.header.nlmsg_flags = NLM_F_REQUEST;
  request.body.sdiag_family = AF_UNIX;
  request.body.udiag_states = ~0u;
  request.body.udiag_ino = static_cast<uint32_t>(st.st_ino);
  request.body.udiag_show = UDIAG_SHOW_PEER;
  // No cookie: the socket is named by its inode alone.
  request.body.udiag_cookie[0] = INET_DIAG_NOCOOKIE;
  request.body.udiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  alignas(nlmsghdr) char answer[8192];
  ssize_t length = -1;
  pollfd readable{diag, POLLIN, 0};
  if (sendto(diag, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
          static_cast<ssize_t>(sizeof request) &&
      poll(&readable, 1, kAnswerWaitMs) == 1) {
    length = recv(diag, answer, sizeof answer, MSG_DONTWAIT);
  }
  close(diag);
  if (length <= 0) return std::nullopt;
  auto* message = reinterpret_cast<nlmsghdr*>(answer);
  size_t left = static_cast<size_t>(length);
  if (!NLMSG_OK(message, left) || message->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
      message->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg))) {
    return std::nullopt;
  }
  auto* socketInfo = static_cast<unix_diag_msg*>(NLMSG_DATA(message));
  if (socketInfo->udiag_ino != request.body.udiag_ino) return std::nullopt;
  // The attributes after the record; a socket without a peer has none of it.
  auto* attribute = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(socketInfo) + NLMSG_ALIGN(sizeof *socketInfo));
  size_t attributes = message->nlmsg_len - NLMSG_LENGTH(sizeof *socketInfo);
  for (; RTA_OK(attribute, attributes); attribute = RTA_NEXT(attribute, attributes)) {
    if (attribute->rta_type == UNIX_DIAG_PEER && RTA_PAYLOAD(attribute) >= sizeof(uint32_t)) {
      uint32_t peer = 0;
      std::memcpy(&peer, RTA_DATA(attribute), sizeof peer);
      return peer;
    }
  }
  return 0;
}

}  // namespace lintel
