#pragma once
// Between the listening socket and the HTTP library: which connections are
// let in, and when a request is handed to a thread.
//
// httplib gives each accepted connection a pool thread for as long as it is
// open, so a few clients that send slowly, keep connections alive or hold
// event streams would take every thread.  Here one gate thread watches all
// connections that have no complete request yet (being read, or idle between
// requests) and gives a worker one whole request at a time: its headers
// within their limits and its body when the length is known, all within a
// deadline.  What is refused here is answered here, in the API's own form.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace host::web {

using Clock = std::chrono::steady_clock;

struct GateLimits {
  size_t max_header_bytes = 16 * 1024;  // request line and headers together
  size_t max_header_lines = 100;
  size_t max_body = 256 * 1024;
  std::chrono::milliseconds request_deadline{10000};  // from its first byte to its last
  std::chrono::milliseconds idle_timeout{5000};       // a kept-alive connection without a request
  size_t max_connections = 256;
  size_t max_connections_per_client = 64;
  size_t max_streams = 32;  // answers that stream for long (event streams)
  size_t workers = 8;       // threads for requests, besides those streaming
  // Sent with every answer of the gate's own.
  std::vector<std::pair<std::string, std::string>> answer_headers;
};

class ConnectionGate;

// "10.0 s": a limit as people read it.
inline std::string SecondsText(std::chrono::milliseconds time) {
  return std::to_string(time.count() / 1000) + "." + std::to_string(time.count() % 1000 / 100) +
         " s";
}

// An accepted connection: the socket (closed with it), the client's address
// and the bytes read that no request has consumed yet.
struct Connection {
  Connection(ConnectionGate& gate, socket_t sock, std::string peer);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ConnectionGate& gate;
  socket_t sock;
  std::string peer;
  std::string buffer;
  Clock::time_point deadline;  // of the request being read
  size_t budget = 0;           // bytes the request may take, headers and body
  bool reading = false;        // a request has begun (not idle)
  size_t served = 0;
};

class ConnectionGate {
 public:
  // Serves the request at the start of the connection's buffer on a worker
  // thread; true when the connection stays open for another.
  using Serve = std::function<bool(Connection&)>;

  ConnectionGate(GateLimits limits, Serve serve);
  ~ConnectionGate();
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  const GateLimits& limits() const { return limits_; }

  void Start();
  // A connection just accepted: the gate owns it from here on.
  void Admit(socket_t sock);
  // Closes every connection and ends the threads, once the answers being
  // written are done.
  void Shutdown();

  // From a handler on a worker thread whose answer will stream for long: the
  // thread leaves the request pool (another takes its place) until the
  // connection ends.  False when as many streams are open as allowed.
  static bool HoldThreadForStream();

  // Writes an answer {"error": message} and leaves the connection to close.
  void Refuse(Connection& connection, int status, const std::string& message) const;
  // After the last answer of a connection whose client may still be
  // sending (a request refused part-way): ends sending and leaves the
  // connection to the gate, which reads and drops what still comes for a
  // moment before it closes.  Closed at once, a socket with bytes unread
  // is reset, and the reset can take the answer with it.
  static void Drain(Connection& connection);

 private:
  friend struct Connection;
  struct Verdict;

  void GateLoop();
  void WorkerLoop();
  void Wake();
  void Park(std::unique_ptr<Connection> connection);  // back to the gate, from a worker
  // Ready, refused (and closed) or still waiting for more bytes.
  bool Examine(std::unique_ptr<Connection>& connection);
  void Dispatch(std::unique_ptr<Connection> connection);
  void Release(const std::string& peer);

  const GateLimits limits_;
  const Serve serve_;

  std::mutex mutex_;  // guards what follows
  bool started_ = false;
  std::atomic<bool> stopping_{false};
  std::map<std::string, size_t> per_client_;
  size_t open_ = 0;
  std::vector<std::unique_ptr<Connection>> incoming_;  // for the gate thread
  std::deque<std::unique_ptr<Connection>> ready_;      // for the workers
  std::condition_variable work_;
  size_t threads_ = 0;  // worker threads alive
  size_t streams_ = 0;  // of which hold a stream
  std::condition_variable threads_done_;

  socket_t wake_ = INVALID_SOCKET;  // a datagram to itself wakes the gate thread
  std::thread gate_thread_;
};

}  // namespace host::web
