/*
 * Turns integers, doubles and byte strings into a flat little-endian body and back, and moves such
 * bodies over a Channel as frames of one kind byte, four length bytes and the body. A failed read
 * is sticky: after the first short field each later one yields zero or an empty string, so a
 * caller can read all its fields and test ok() once. Sending and receiving hold a body to the same
 * size limit.
 */
#include "host/process/wire.h"

#include <cstring>

namespace host {

namespace {

// Bodies are small (a position, a remark); anything larger is a broken peer.
constexpr uint32_t kMaxBody = 1 << 20;

void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetLittleEndian(const char* in, int bytes) {
  uint64_t value = 0;
  // Without the unsigned cast a byte of 0x80 or more could sign-extend over the higher bytes. The
  // bytes 2C 01 give 44 + 256 = 300.
  for (int i = 0; i < bytes; ++i) value |= uint64_t{static_cast<unsigned char>(in[i])} << (8 * i);
  return value;
}

ReceiveStatus ToReceiveStatus(Channel::Read read) {
  switch (read) {
    case Channel::Read::kData:
      return ReceiveStatus::kOk;
    case Channel::Read::kClosed:
      return ReceiveStatus::kClosed;
    case Channel::Read::kTimedOut:
      return ReceiveStatus::kTimedOut;
  }
  return ReceiveStatus::kClosed;
}

}  // namespace

BodyWriter& BodyWriter::Int(int64_t value) {
  PutLittleEndian(body_, static_cast<uint64_t>(value), 8);
  return *this;
}

BodyWriter& BodyWriter::Double(double value) {
  uint64_t bits;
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
  // Each read checks before it advances, so offset_ stays within the body and this unsigned
  // subtraction cannot wrap.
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
  if (body_.size() - offset_ < size) {
    ok_ = false;
    return {};
  }
  std::string bytes = body_.substr(offset_, size);
  offset_ += size;
  return bytes;
}

bool SendMessage(Channel& channel, const Message& message) {
  // Refused before anything is written, so the channel still stands between two messages.
  if (message.body.size() > kMaxBody) return false;
  std::string frame;
  frame += static_cast<char>(message.kind);
  PutLittleEndian(frame, message.body.size(), 4);
  frame += message.body;
  return channel.Write(frame);
}

ReceiveStatus ReceiveMessage(Channel& channel, Message& message, Deadline deadline) {
  char header[5];
  ReceiveStatus status = ToReceiveStatus(channel.ReadExactly(header, sizeof header, deadline));
  if (status != ReceiveStatus::kOk) return status;
  const uint64_t size = GetLittleEndian(header + 1, 4);
  // Tested before the body is allocated: four length bytes could otherwise ask for nearly 4 GiB.
  if (size > kMaxBody) return ReceiveStatus::kMalformed;
  message.kind = static_cast<MessageKind>(static_cast<uint8_t>(header[0]));
  message.body.assign(size, '\0');
  status = ToReceiveStatus(channel.ReadExactly(message.body.data(), size, deadline));
  if (status == ReceiveStatus::kClosed) return ReceiveStatus::kMalformed;  // cut off mid-message
  return status;
}

}  // namespace host
