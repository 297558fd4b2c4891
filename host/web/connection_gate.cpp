/*
 * Passes each accepted connection between one polling thread and a set of workers. Admit counts it
 * and puts it in incoming_; the gate thread reads its bytes until Examine finds enough to serve,
 * then ready_ hands it to a worker, which serves it and parks it in incoming_ again or closes it.
 * The unique_ptr moves along with it, so one thread at a time owns a connection. Refused
 * connections are marked by `served` at SIZE_MAX and go to the gate thread to be drained. mutex_
 * guards the queues and counts, but is not held while a request is served.
 */
#include "host/web/connection_gate.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "host/web/socket_calls.h"

namespace host::web {

namespace {

// The worker a handler runs on, for HoldThreadForStream.
thread_local ConnectionGate* t_gate = nullptr;
// Points at the `holding` local of this thread's WorkerLoop, which outlives the handlers it calls
// and learns through it that a stream was counted.
thread_local bool* t_holding = nullptr;

constexpr size_t kReadSize = 16 * 1024;
// After a refusal the client may still be sending: what it sends is read and
// dropped for a moment, so that the answer reaches it instead of a reset.
constexpr auto kDrainTime = std::chrono::seconds(2);

const char* StatusText(int status) {
  switch (status) {
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 431:
      return "Request Header Fields Too Large";
    case 503:
      return "Service Unavailable";
    default:
      return "Bad Request";
  }
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // Lines are cut at '\n', so a value still ends in '\r': " 100-continue\r" becomes
  // "100-continue".
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The value of header `name` (lower case) in the header block, or "".
std::string HeaderValue(const std::string& block, const std::string& name) {
  // The search begins after the first '\n', which skips the request line. Of repeated headers the
  // first one wins.
  size_t line = block.find('\n');
  while (line != std::string::npos && line + 1 < block.size()) {
    const size_t start = line + 1;
    line = block.find('\n', start);
    const std::string text =
        block.substr(start, (line == std::string::npos ? block.size() : line) - start);
    const size_t colon = text.find(':');
    if (colon != std::string::npos && Lower(Trim(text.substr(0, colon))) == name) {
      return Trim(text.substr(colon + 1));
    }
  }
  return "";
}

}  // namespace

Connection::Connection(ConnectionGate& gate, socket_t sock, std::string peer)
    : gate(gate), sock(sock), peer(std::move(peer)) {}

// Release locks mutex_, so a Connection must never be destroyed while that mutex is held; the code
// below moves connections out of the queues first and drops them unlocked.
Connection::~Connection() {
  CloseSocket(sock);
  gate.Release(peer);
}

ConnectionGate::ConnectionGate(GateLimits limits, Serve serve)
    : limits_(std::move(limits)), serve_(std::move(serve)) {}

ConnectionGate::~ConnectionGate() { Shutdown(); }

void ConnectionGate::Start() {
  std::lock_guard lock(mutex_);
  if (started_) return;
  started_ = true;
  // A datagram socket connected to itself: poll() wakes when it is sent to.
  wake_ = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(wake_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // The bind used port 0, so the system chose one; it is read back here to give connect() the
  // socket's own address.
  getsockname(wake_, reinterpret_cast<sockaddr*>(&address), &length);
  connect(wake_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  for (size_t i = 0; i < limits_.workers; ++i) {
    // Counted before the thread exists. Workers are detached, and Shutdown knows they are gone by
    // this count alone.
    ++threads_;
    std::thread(&ConnectionGate::WorkerLoop, this).detach();
  }
  gate_thread_ = std::thread(&ConnectionGate::GateLoop, this);
}

void ConnectionGate::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    if (!started_ || stopping_) return;
    // Set under mutex_ although atomic, so that a worker between its check and its wait cannot
    // miss the notify that follows.
    stopping_ = true;
  }
  Wake();
  gate_thread_.join();
  work_.notify_all();
  std::deque<std::unique_ptr<Connection>> ready;
  std::vector<std::unique_ptr<Connection>> incoming;
  {
    std::unique_lock lock(mutex_);
    ready.swap(ready_);
    // Waits for handlers to return, however long they take. A worker may still park a connection
    // until then, so incoming_ is emptied only afterwards, and wake_ is closed last because Park
    // sends to it.
    threads_done_.wait(lock, [this] { return threads_ == 0; });
    incoming.swap(incoming_);
  }
  ready.clear();
  incoming.clear();
  CloseSocket(wake_);
}

void ConnectionGate::Wake() {
  const char byte = 0;
  SendSome(wake_, &byte, 1);
}

void ConnectionGate::Release(const std::string& peer) {
  std::lock_guard lock(mutex_);
  --open_;
  const auto found = per_client_.find(peer);
  // An entry goes at zero, so the map holds only clients with open connections.
  if (found != per_client_.end() && --found->second == 0) per_client_.erase(found);
}

void ConnectionGate::Admit(socket_t sock) {
  auto connection = std::make_unique<Connection>(*this, sock, SocketAddress(sock, true).first);
  // A new connection counts as reading from the start: a client that sends nothing has
  // request_deadline, not idle_timeout, and is then answered with 408.
  connection->reading = true;
  connection->deadline = Clock::now() + limits_.request_deadline;
  std::string crowded;
  {
    std::lock_guard lock(mutex_);
    // Both counts rise before the limits are checked, and Release lowers both, so a refused
    // connection counts too until it is closed. With the default limit of 256, the 257th is
    // refused.
    const size_t from_client = ++per_client_[connection->peer];
    if (++open_ > limits_.max_connections) {
      crowded = "the server has too many connections open; try again later";
    } else if (from_client > limits_.max_connections_per_client) {
      crowded = "too many connections from " + connection->peer + "; close some and try again";
    }
  }
  if (!crowded.empty()) {
    Refuse(*connection, 503, crowded);
  }
  std::lock_guard lock(mutex_);
  incoming_.push_back(std::move(connection));
  Wake();
}

void ConnectionGate::Park(std::unique_ptr<Connection> connection) {
  // A draining connection keeps the deadline that Drain gave it. For others, bytes left in the
  // buffer mean the next request has already begun, so it gets the request deadline.
  if (connection->served != SIZE_MAX) {
    connection->reading = !connection->buffer.empty();
    connection->deadline =
        Clock::now() + (connection->reading ? limits_.request_deadline : limits_.idle_timeout);
  }
  std::lock_guard lock(mutex_);
  incoming_.push_back(std::move(connection));
  Wake();
}

void ConnectionGate::Refuse(Connection& connection, int status, const std::string& message) const {
  const std::string body = nlohmann::json({{"error", message}}).dump();
  std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n";
  for (const auto& [name, value] : limits_.answer_headers) answer += name + ": " + value + "\r\n";
  answer += "Content-Type: application/json; charset=utf-8\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  // A short answer on a socket with nothing else to send: it fits the
  // socket's buffer, and a client that reads nothing costs nothing.
  SendSome(connection.sock, answer.data(), answer.size());
  Drain(connection);
}

void ConnectionGate::Drain(Connection& connection) {
  EndSending(connection.sock);
  // No budget and an empty buffer: nothing the client already sent can be taken for another
  // request.
  connection.budget = 0;
  connection.reading = false;
  connection.buffer.clear();
  connection.served = SIZE_MAX;  // marks it as draining
  connection.deadline = Clock::now() + kDrainTime;
}

// True means the connection was handed to a worker and the pointer is now empty. False leaves it
// with the gate thread, either waiting for more bytes or refused and draining.
bool ConnectionGate::Examine(std::unique_ptr<Connection>& connection) {
  Connection& c = *connection;
  const std::string& buffer = c.buffer;
  size_t end = buffer.find("\r\n\r\n");
  if (end != std::string::npos) end += 4;
  const size_t header_size = end == std::string::npos ? buffer.size() : end;
  const size_t lines = static_cast<size_t>(std::count(
      buffer.begin(), buffer.begin() + std::min(header_size, limits_.max_header_bytes + 1), '\n'));
  const std::string limit_text = "the request's headers are larger than " +
                                 std::to_string(limits_.max_header_bytes) + " bytes";
  if (header_size > limits_.max_header_bytes) {
    Refuse(c, 431, limit_text);
  } else if (lines > limits_.max_header_lines + 2) {
    Refuse(
        c, 431,
        "the request has more than " + std::to_string(limits_.max_header_lines) + " header lines");
  }
  // A refusal above has emptied the buffer, so `end` no longer fits it and nothing below may run.
  if (c.served == SIZE_MAX) return false;
  if (end == std::string::npos) return false;

  const std::string block = buffer.substr(0, end);
  const std::string too_large =
      "the request is larger than " + std::to_string(limits_.max_body) + " bytes";
  const size_t body = buffer.size() - end;
  bool ready = true;
  if (Lower(HeaderValue(block, "expect")) == "100-continue") {
    // The client sends its body once told to go on: the worker reads it.
    c.budget = end + limits_.max_body * 2 + 1024;
  } else if (!HeaderValue(block, "transfer-encoding").empty()) {
    // Chunked: the body is the data with its framing; a little more than the
    // data limit allows for that.
    const size_t allowed = limits_.max_body + limits_.max_body / 4 + 1024;
    // With the default limit of 262144 bytes, `allowed` is 262144 + 65536 + 1024 = 328704.
    c.budget = end + allowed;
    if (body > allowed) {
      Refuse(c, 413, too_large);
      return false;
    }
    ready = body >= 5 && buffer.compare(buffer.size() - 5, 5, "0\r\n\r\n") == 0;
  } else if (const std::string length = HeaderValue(block, "content-length"); !length.empty()) {
    const bool digits =
        length.size() <= 18 &&
        std::all_of(length.begin(), length.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    // At most 18 digits, so stoull cannot overflow. With the default limit, "262145" is answered
    // with 413, while "-5" or "12a" gets 400.
    const size_t wanted = digits ? std::stoull(length) : 0;
    if (!digits || wanted > limits_.max_body) {
      Refuse(c, digits ? 413 : 400, digits ? too_large : "the Content-Length is not a number");
      return false;
    }
    c.budget = end + wanted;
    // Bytes beyond `wanted` may be in the buffer already; the budget ends where this body does.
    ready = body >= wanted;
  } else {
    // No length: a request without a body, or one whose body ends with the
    // connection.
    c.budget = end + limits_.max_body + 1;
  }
  // From here a worker may own the connection or have closed it, so `c` and `buffer` must not be
  // used again.
  if (ready) Dispatch(std::move(connection));
  return ready;
}

void ConnectionGate::Dispatch(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  ready_.push_back(std::move(connection));
  work_.notify_one();
}

void ConnectionGate::GateLoop() {
  std::vector<std::unique_ptr<Connection>> waiting;
  std::vector<PollEntry> entries;
  std::vector<char> chunk(kReadSize);
  while (true) {
    std::vector<std::unique_ptr<Connection>> fresh;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Taken before the poll: a connection added after this swap also sends a wake datagram, so
      // the poll returns for it.
      fresh.swap(incoming_);
    }
    for (auto& connection : fresh) {
      const bool draining = connection->served == SIZE_MAX;
      // A connection back from a worker may hold a whole next request already. Its socket need not
      // become readable again, so it is examined before the poll.
      if (draining || connection->buffer.empty() || !Examine(connection)) {
        waiting.push_back(std::move(connection));
      }
    }
    // Entry 0 is the wake socket and entry i + 1 belongs to waiting[i], so `waiting` must keep its
    // size and order until the loop below is done.
    entries.assign(1, PollEntry{});
    entries[0].fd = wake_;
    entries[0].events = POLLIN;
    auto next = Clock::now() + std::chrono::seconds(1);
    for (const auto& connection : waiting) {
      PollEntry entry{};
      entry.fd = connection->sock;
      entry.events = POLLIN;
      entries.push_back(entry);
      next = std::min(next, connection->deadline);
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
    // The cast drops part of a millisecond, so one is added: 0.4 ms left becomes 1, not 0, which
    // would spin until the deadline.
    PollSockets(entries.data(), entries.size(),
                static_cast<int>(std::max<int64_t>(0, wait.count()) + 1));
    if (entries[0].revents) {
      char drop[64];
      ReceiveSome(wake_, drop, sizeof drop);
    }
    const auto now = Clock::now();
    for (size_t i = 0; i < waiting.size(); ++i) {
      std::unique_ptr<Connection>& connection = waiting[i];
      Connection& c = *connection;
      const bool draining = c.served == SIZE_MAX;
      if (entries[i + 1].revents) {
        const long got = ReceiveSome(c.sock, chunk.data(), chunk.size());
        if (got <= 0) {
          connection.reset();
          continue;
        }
        if (draining) continue;
        // The first byte after an idle spell starts the request's deadline; later bytes do not
        // extend it, so sending slowly gains no time.
        if (!c.reading) {
          c.reading = true;
          c.deadline = now + limits_.request_deadline;
        }
        c.buffer.append(chunk.data(), static_cast<size_t>(got));
        if (Examine(connection)) continue;  // handed to a worker
      }
      if (connection && now >= c.deadline) {
        // Refuse sets a new, short deadline and the connection stays in `waiting` to drain; a
        // later pass closes it. An idle one is closed without an answer.
        if (c.reading && c.served != SIZE_MAX) {
          Refuse(c, 408,
                 "the request was not sent whole within " + SecondsText(limits_.request_deadline));
        } else {
          connection.reset();  // idle too long, or drained
        }
      }
    }
    waiting.erase(std::remove(waiting.begin(), waiting.end(), nullptr), waiting.end());
  }
  waiting.clear();
}

void ConnectionGate::WorkerLoop() {
  bool holding = false;
  t_gate = this;
  t_holding = &holding;
  std::unique_lock lock(mutex_);
  while (true) {
    work_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
    // Stopping comes before queued work; Shutdown closes what is left in ready_.
    if (stopping_) break;
    std::unique_ptr<Connection> connection = std::move(ready_.front());
    ready_.pop_front();
    lock.unlock();
    // Called without mutex_, which HoldThreadForStream locks from inside a handler.
    const bool keep = serve_(*connection);
    const bool draining = connection->served == SIZE_MAX;
    // A draining connection goes back to the gate even when `keep` is false, since closing it here
    // could lose the answer.
    if ((keep || draining) && !stopping_) {
      Park(std::move(connection));
    } else {
      connection.reset();
    }
    lock.lock();
    if (holding) {
      holding = false;
      --streams_;
    }
    // A stream's thread took another's place: one of them goes.
    if (threads_ > limits_.workers + streams_) break;
  }
  --threads_;
  t_gate = nullptr;
  // Holds mutex_ until the thread has really ended, so Shutdown cannot see the count at zero and
  // let the gate be destroyed while a worker still uses it.
  std::notify_all_at_thread_exit(threads_done_, std::move(lock));
}

bool ConnectionGate::HoldThreadForStream() {
  // Outside a worker thread there is no pool place to give up, so the stream may go ahead.
  if (!t_gate) return true;
  ConnectionGate& gate = *t_gate;
  std::lock_guard lock(gate.mutex_);
  // A second call for the same connection is not counted again.
  if (*t_holding) return true;
  if (gate.stopping_ || gate.streams_ >= gate.limits_.max_streams) return false;
  ++gate.streams_;
  *t_holding = true;
  ++gate.threads_;
  std::thread(&ConnectionGate::WorkerLoop, &gate).detach();
  return true;
}

}  // namespace host::web
