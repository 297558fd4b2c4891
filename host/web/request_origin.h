#pragma once
// Which requests the server answers at all.  A page of another site must
// not reach the local server: neither by fetching from it (its Origin is
// not ours) nor by DNS rebinding (a name of the attacker's that resolves to
// this machine: the Host header then carries that name).
#include <optional>
#include <string>

namespace host::web {

// Why a request with headers `host` and `origin` (empty when absent) is
// refused by a server that listens on `listen` and `port`; nullopt when it
// is served.  Served are a Host that is an IP address (v4, or v6 in
// brackets), "localhost" or the `listen` text itself, with no port or
// `port`, and no Origin or the origin "http://" + that Host.
std::optional<std::string> RefusedRequest(const std::string& host, const std::string& origin,
                                          const std::string& listen, int port);

// Whether `listen` is an address of this machine alone (127.0.0.0/8, ::1,
// localhost).  Beyond it anyone on the network reaches the server: it then
// asks for a token.
bool IsLoopback(const std::string& listen);

// Whether `given` is the token `expected`, in a time that does not depend on
// where they differ.  An empty `given` never matches.
bool TokenMatches(const std::string& expected, const std::string& given);

// The cookie that keeps the token: one name per port, so that two servers
// of one machine keep theirs apart.
std::string TokenCookie(int port);

// The value of cookie `name` in a Cookie header, or "".
std::string CookieValue(const std::string& header, const std::string& name);

}  // namespace host::web
