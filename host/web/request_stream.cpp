/*
 * Feeds one HTTP request to the library from a connection that may carry several. Reads drain the
 * connection's buffer before they touch the socket, and stop at the byte budget or the deadline,
 * noting in `overrun_` which was hit. The destructor leaves unread bytes in the buffer for the
 * next stream on that connection. Constructor and destructor also maintain a per-thread pointer to
 * the current stream, so a stream must be destroyed on the thread that made it, innermost first.
 */
#include "host/web/request_stream.h"

#include <algorithm>
#include <cstring>

#include "host/web/socket_calls.h"

namespace host::web {

namespace {

thread_local const RequestStream* t_current = nullptr;
// How long one write may wait for the client to read.
constexpr int kWriteTimeoutMs = 5000;
constexpr size_t kReadSize = 16 * 1024;

}  // namespace

RequestStream::RequestStream(Connection& connection) : connection_(connection), outer_(t_current) {
  t_current = this;
}

RequestStream::~RequestStream() {
  // What the request did not read stays for the next one.
  connection_.buffer.erase(0, offset_);
  t_current = outer_;
}

const RequestStream* RequestStream::Current() { return t_current; }

int RequestStream::MillisecondsLeft() const {
  // Clamped at 0, so a deadline already past gives a wait that ends at once and not a negative
  // timeout.
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(connection_.deadline - Clock::now());
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

bool RequestStream::is_readable() const {
  return offset_ < connection_.buffer.size() || WaitFor(connection_.sock, POLLIN, 0);
}

bool RequestStream::is_writable() const {
  if (!WaitFor(connection_.sock, POLLOUT, kWriteTimeoutMs)) return false;
  // A client that has gone: its end is readable with nothing to read.
  if (!WaitFor(connection_.sock, POLLIN, 0)) return true;
  // MSG_PEEK leaves the byte in the socket, where a later `read` still finds it. A result of 0
  // means the client closed its end.
  char byte;
  return recv(connection_.sock, &byte, 1, MSG_PEEK) > 0;
}

ssize_t RequestStream::read(char* ptr, size_t size) {
  if (offset_ >= connection_.buffer.size()) {
    // Checked before waiting, so a request with its budget spent is refused at once and not held
    // until the deadline.
    if (consumed_ >= connection_.budget) {
      overrun_ = Overrun::kTooLarge;
      return -1;
    }
    connection_.buffer.clear();
    offset_ = 0;
    if (!WaitFor(connection_.sock, POLLIN, MillisecondsLeft())) {
      overrun_ = Overrun::kTooSlow;
      return -1;
    }
    std::string& buffer = connection_.buffer;
    buffer.resize(kReadSize);
    const long got = ReceiveSome(connection_.sock, buffer.data(), buffer.size());
    // Shrunk to what arrived, because the buffer's size marks where real data ends. On a close or
    // an error it becomes empty.
    buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
    if (got <= 0) return got < 0 ? -1 : 0;
  }
  const size_t allowed = connection_.budget > consumed_ ? connection_.budget - consumed_ : 0;
  // With a budget of 10, 8 bytes consumed and 5 in the buffer, `allowed` is 2 and at most 2 bytes
  // are copied. The next call gets a count of 0 and reports kTooLarge, while the other 3 stay in
  // the buffer.
  const size_t count = std::min({size, connection_.buffer.size() - offset_, allowed});
  if (count == 0) {
    overrun_ = Overrun::kTooLarge;
    return -1;
  }
  std::memcpy(ptr, connection_.buffer.data() + offset_, count);
  offset_ += count;
  consumed_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
  if (!WaitFor(connection_.sock, POLLOUT, kWriteTimeoutMs)) return -1;
  // May send less than `size`; the count goes back to the caller.
  return static_cast<ssize_t>(SendSome(connection_.sock, ptr, size));
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  std::tie(ip, port) = SocketAddress(connection_.sock, true);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
  std::tie(ip, port) = SocketAddress(connection_.sock, false);
}

socket_t RequestStream::socket() const { return connection_.sock; }

}  // namespace host::web
