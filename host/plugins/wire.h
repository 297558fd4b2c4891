#pragma once
// Messages between the host and its worker processes: a type byte, a 32-bit
// length and a body, over a stream socket.  Bodies are built and read field by
// field so both sides agree on the layout without sharing structs.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct Message {
  char type = 0;
  std::string body;
};

class BodyWriter {
 public:
  BodyWriter& Int(int64_t value);
  BodyWriter& Double(double value);
  BodyWriter& Bytes(const std::string& bytes);
  const std::string& body() const { return body_; }

 private:
  std::string body_;
};

// Reads the fields in the order they were written; any read past the end or
// of a wrong length makes ok() false and yields zero values.
class BodyReader {
 public:
  explicit BodyReader(const std::string& body) : body_(body) {}
  int64_t Int();
  double Double();
  std::string Bytes();
  bool ok() const { return ok_; }
  bool AtEnd() const { return offset_ == body_.size(); }

 private:
  const std::string& body_;
  size_t offset_ = 0;
  bool ok_ = true;
};

using Clock = std::chrono::steady_clock;

enum class ReceiveStatus { kOk, kClosed, kTimedOut, kMalformed };

// Sends the whole message; false when the peer is gone.
bool SendMessage(int fd, const Message& message);
// Waits for one message until `deadline` (none: for ever).
ReceiveStatus ReceiveMessage(int fd, Message& message,
                             std::optional<Clock::time_point> deadline = std::nullopt);

}  // namespace host
