/*
 * Decides which requests a server on a given address and port answers, and handles the token a
 * client shows. RefusedRequest splits the Host header into name and port, checks both against the
 * server's own, then compares the Origin with that Host. Names are lowered before they are
 * compared, so case does not matter. IsLoopback, TokenMatches, TokenCookie and CookieValue share
 * no state and can be called in any order.
 */
#include "host/web/request_origin.h"

#if defined(_WIN32)
#include <ws2tcpip.h>  // inet_pton
#else
#include <arpa/inet.h>
#endif

#include <algorithm>
#include <cctype>

#include "host/input/text.h"

namespace host::web {

namespace {

// IPv6 counts only inside brackets, so a bare "::1" is tried as IPv4 and fails. The buffer has the
// 16 bytes an IPv6 address needs.
bool IpAddress(const std::string& name) {
  unsigned char buffer[16];
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
    return inet_pton(AF_INET6, name.substr(1, name.size() - 2).c_str(), buffer) == 1;
  }
  return inet_pton(AF_INET, name.c_str(), buffer) == 1;
}

}  // namespace

std::optional<std::string> RefusedRequest(const std::string& host, const std::string& origin,
                                          const std::string& listen, int port) {
  const std::string refused_host =
      "refused: the Host header must name this server (an IP address or localhost), not \"" +
      host.substr(0, 80) + "\"";
  if (host.empty()) return "refused: the request has no Host header";
  // "name[:port]", the name of an IPv6 address in brackets.
  std::string name = Lower(host);
  std::string port_text;
  const size_t close = name.rfind(']');
  const size_t colon = name.rfind(':');
  // A colon starts a port only when it comes after the closing bracket. "[::1]:8080" splits into
  // "[::1]" and "8080", while the last colon of "[::1]" is part of the address and the name stays
  // whole.
  if (colon != std::string::npos && (close == std::string::npos || colon > close)) {
    port_text = name.substr(colon + 1);
    name.resize(colon);
  }
  std::string listen_name = Lower(listen);
  // `listen` is written without brackets but a Host header has them, so "::1" becomes "[::1]"
  // before the comparison.
  if (listen_name.find(':') != std::string::npos) {
    listen_name.insert(listen_name.begin(), '[');
    listen_name.push_back(']');
  }
  if (!(IpAddress(name) || name == "localhost" || name == listen_name)) return refused_host;
  // Clients leave out port 80, the default of http, so a missing port is accepted only when the
  // server listens there.
  if (port_text.empty() ? port != 80 : port_text != std::to_string(port)) return refused_host;
  if (!origin.empty() && Lower(origin) != "http://" + Lower(host)) {
    return "refused: a page of another site (" + origin.substr(0, 80) + ") may not use this server";
  }
  return std::nullopt;
}

bool IsLoopback(const std::string& listen) {
  const std::string name = Lower(listen);
  if (name == "localhost" || name == "::1") return true;
  unsigned char address[4];
  return inet_pton(AF_INET, name.c_str(), address) == 1 && address[0] == 127;
}

bool TokenMatches(const std::string& expected, const std::string& given) {
  if (given.size() != expected.size() || given.empty()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    // Differences are gathered with OR, so a later equal byte cannot clear an earlier mismatch,
    // and the loop runs to the end either way.
    difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
  }
  return difference == 0;
}

std::string TokenCookie(int port) { return "reversi-token-" + std::to_string(port); }

std::string CookieValue(const std::string& header, const std::string& name) {
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find(';', start);
    if (end == std::string::npos) end = header.size();
    const size_t first = header.find_first_not_of(' ', start);
    // The "=" is part of the comparison, so looking for "t" does not match "t2=". In "a=1; t=xy"
    // the second piece starts at 4, its name at 5, and the value is the 2 characters from 7.
    if (first < end && header.compare(first, name.size() + 1, name + "=") == 0) {
      return header.substr(first + name.size() + 1, end - first - name.size() - 1);
    }
    start = end + 1;
  }
  return "";
}

}  // namespace host::web
