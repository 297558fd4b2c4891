/*
 * Packs values into message bodies and moves whole messages over a stream socket. BodyWriter and
 * BodyReader share one layout: 8 little-endian bytes for a number, a 4-byte length before a
 * string. SendMessage and ReceiveMessage put a kind byte and a 4-byte length before the body and
 * loop until all bytes have passed, since a stream may split a message anywhere. After a timeout
 * or a malformed frame the stream may stand in the middle of a message, so the connection cannot
 * be relied on for another.
 */
#include "host/plugins/wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {

namespace {

// Bodies are small (a position, a remark); anything larger is a broken peer.
constexpr uint32_t kMaxBody = 1 << 20;

// Shifts make the order independent of the machine: 258 in 4 bytes is 02 01 00 00.
void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetLittleEndian(const char* in, int bytes) {
  uint64_t value = 0;
  // The step through unsigned char keeps a byte like 0xFF from sign-extending over the higher
  // bytes.
  for (int i = 0; i < bytes; ++i) value |= uint64_t{static_cast<unsigned char>(in[i])} << (8 * i);
  return value;
}

// Reads exactly `size` bytes, waiting no later than `deadline`.
ReceiveStatus ReadExactly(int fd, char* out, size_t size,
                          std::optional<Clock::time_point> deadline) {
  size_t done = 0;
  while (done < size) {
    int timeout_ms = -1;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      // The cast truncates, so less than a whole millisecond left counts as expired, even when
      // data is waiting.
      if (left <= 0) return ReceiveStatus::kTimedOut;
      // The extra millisecond makes up for the truncation. The cap keeps the value within an int;
      // a longer wait just goes round the loop again.
      timeout_ms = static_cast<int>(std::min<int64_t>(left + 1, 1 << 30));
    }
    pollfd entry{fd, POLLIN, 0};
    const int ready = poll(&entry, 1, timeout_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return ReceiveStatus::kClosed;
    }
    if (ready == 0) continue;  // the deadline check above decides
    // A hang-up wakes poll as well; read then still delivers what is buffered before it returns 0.
    const ssize_t got = read(fd, out + done, size - done);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return ReceiveStatus::kClosed;
    }
    if (got == 0) return ReceiveStatus::kClosed;
    done += static_cast<size_t>(got);
  }
  return ReceiveStatus::kOk;
}

}  // namespace

BodyWriter& BodyWriter::Int(int64_t value) {
  PutLittleEndian(body_, static_cast<uint64_t>(value), 8);
  return *this;
}

BodyWriter& BodyWriter::Double(double value) {
  uint64_t bits;
  // Copies the bit pattern, so the value arrives exactly, with no rounding through text.
  std::memcpy(&bits, &value, sizeof bits);
  PutLittleEndian(body_, bits, 8);
  return *this;
}

BodyWriter& BodyWriter::Bytes(const std::string& bytes) {
  PutLittleEndian(body_, bytes.size(), 4);
  body_ += bytes;
  return *this;
}

int64_t BodyReader::Int() {
  // offset_ never passes the end, so the subtraction cannot wrap. Once ok_ is false every later
  // read fails too, which lets Decode check once at the end.
  if (!ok_ || body_.size() - offset_ < 8) {
    ok_ = false;
    return 0;
  }
  const uint64_t value = GetLittleEndian(body_.data() + offset_, 8);
  offset_ += 8;
  return static_cast<int64_t>(value);
}

double BodyReader::Double() {
  const uint64_t bits = static_cast<uint64_t>(Int());
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return ok_ ? value : 0.0;
}

std::string BodyReader::Bytes() {
  if (!ok_ || body_.size() - offset_ < 4) {
    ok_ = false;
    return {};
  }
  const uint64_t size = GetLittleEndian(body_.data() + offset_, 4);
  offset_ += 4;
  // The claimed length is compared with what is left, so a broken one cannot move offset_ past the
  // end.
  if (body_.size() - offset_ < size) {
    ok_ = false;
    return {};
  }
  std::string bytes = body_.substr(offset_, size);
  offset_ += size;
  return bytes;
}

bool SendMessage(int fd, const Message& message) {
  // The receiver applies the same limit. Refusing before the first byte leaves the stream at a
  // message boundary.
  if (message.body.size() > kMaxBody) return false;
  std::string frame;
  frame += static_cast<char>(message.kind);
  PutLittleEndian(frame, message.body.size(), 4);
  frame += message.body;
  size_t done = 0;
  while (done < frame.size()) {
    // MSG_NOSIGNAL: a dead peer gives EPIPE instead of killing the host.
    const ssize_t sent = send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(sent);
  }
  return true;
}

ReceiveStatus ReceiveMessage(int fd, Message& message, std::optional<Clock::time_point> deadline) {
  char header[5];
  ReceiveStatus status = ReadExactly(fd, header, sizeof header, deadline);
  if (status != ReceiveStatus::kOk) return status;
  const uint64_t size = GetLittleEndian(header + 1, 4);
  // Tested before the body is allocated, as a 32-bit length could ask for nearly 4 GiB.
  if (size > kMaxBody) return ReceiveStatus::kMalformed;
  message.kind = static_cast<MessageKind>(static_cast<uint8_t>(header[0]));
  message.body.assign(size, '\0');
  // The deadline is a point in time, so header and body share one allowance. An empty body returns
  // kOk at once.
  status = ReadExactly(fd, message.body.data(), size, deadline);
  if (status == ReceiveStatus::kClosed) return ReceiveStatus::kMalformed;  // cut off mid-message
  return status;
}

}  // namespace host
