/*
 * Gives Windows and POSIX sockets one set of inline calls: polling, closing, half-closing,
 * receiving, sending and reading an address. The platform branch picks the system's poll structure
 * and flags, and the functions after it are written once on top of those. Results come back as the
 * system gives them, so a caller still has to check for zero and negative values.
 */
#pragma once
// The few socket calls the gate makes, alike on both systems.
#include <httplib.h>

#include <string>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace host::web {

#ifdef _WIN32
using PollEntry = WSAPOLLFD;
inline int PollSockets(PollEntry* entries, size_t count, int timeout_ms) {
  return WSAPoll(entries, static_cast<ULONG>(count), timeout_ms);
}
inline void CloseSocket(socket_t sock) { closesocket(sock); }
inline void EndSending(socket_t sock) { shutdown(sock, SD_SEND); }
constexpr int kSendFlags = 0;
#else
using PollEntry = pollfd;
inline int PollSockets(PollEntry* entries, size_t count, int timeout_ms) {
  return poll(entries, static_cast<nfds_t>(count), timeout_ms);
}
inline void CloseSocket(socket_t sock) { close(sock); }
// Closes the sending half only: the peer sees the end of the data, while this side can still
// receive.
inline void EndSending(socket_t sock) { shutdown(sock, SHUT_WR); }
// Without this flag a send to a peer that has closed raises SIGPIPE, which by default ends the
// process.
constexpr int kSendFlags = MSG_NOSIGNAL;
#endif

inline long ReceiveSome(socket_t sock, char* data, size_t size) {
  return static_cast<long>(recv(sock, data, static_cast<int>(size), 0));
}
inline long SendSome(socket_t sock, const char* data, size_t size) {
  return static_cast<long>(send(sock, data, static_cast<int>(size), kSendFlags));
}

// Whether `sock` becomes readable (or writable) within `timeout_ms`.
inline bool WaitFor(socket_t sock, short events, int timeout_ms) {
  PollEntry entry{};
  entry.fd = sock;
  entry.events = events;
  // An error or hang-up also counts as ready, so the receive or send that follows is the call that
  // reports it.
  return PollSockets(&entry, 1, timeout_ms) > 0;
}

// The numeric address and port of the socket's own end or its peer's.
inline std::pair<std::string, int> SocketAddress(socket_t sock, bool peer) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  if ((peer ? getpeername(sock, raw, &length) : getsockname(sock, raw, &length)) != 0) {
    return {"", 0};
  }
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    return {text, ntohs(v6->sin6_port)};
  }
  const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
  inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
  return {text, ntohs(v4->sin_port)};
}

}  // namespace host::web
