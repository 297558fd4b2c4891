#pragma once
// Messages between the host and its worker processes: a kind byte, a 32-bit
// length and a body, over a channel between two of our processes.  Each message is a struct whose
// fields are listed once, in a specialisation of Wire<T>; Encode and Decode
// both walk that list, so the writing and the reading side cannot drift
// apart.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "host/process/channel.h"

namespace host {

// Every message that travels between the processes.
enum class MessageKind : uint8_t {
  kHello = 1,           // plug-in worker -> host: the plug-in is loaded
  kLoadFailed,          // plug-in worker -> host: it could not be loaded
  kRvsThink,            // host -> plug-in worker
  kRvsReply,            // plug-in worker -> host
  kZugThink,            // host -> plug-in worker
  kZugReply,            // plug-in worker -> host
  kAbout,               // host -> plug-in worker
  kSetup,               // host -> plug-in worker
  kDialogResult,        // plug-in worker -> host: what about or setup returned
  kQuit,                // host -> plug-in worker
  kGameRecord,          // game process -> scheduler: the game it played
  kGameMove,            // game process -> scheduler: a move of the game, as it is made
  kGameOrder,           // scheduler -> game process: the game to play
  kRvsMoveValues,       // host -> plug-in worker
  kRvsMoveValuesReply,  // plug-in worker -> host
  kZugMoveValues,       // host -> plug-in worker
  kZugMoveValuesReply,  // plug-in worker -> host
  kScriptedSetup,       // host -> plug-in worker: setup worked by the request's steps
  kScriptedSetupReply,  // plug-in worker -> host: what it returned and showed
};

struct Message {
  MessageKind kind = MessageKind::kQuit;
  std::string body;
};

// Specialised for every type that travels: `Fields(value)` ties its fields
// in wire order; a message also names its `kKind`.
template <typename T>
struct Wire;

template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

class BodyWriter {
 public:
  BodyWriter& Int(int64_t value);
  BodyWriter& Double(double value);
  BodyWriter& Bytes(const std::string& bytes);
  const std::string& body() const { return body_; }

  // Any field a Wire<T> lists.
  template <typename T>
  void Put(const T& value);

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

  template <typename T>
  void Get(T& value);

 private:
  const std::string& body_;
  size_t offset_ = 0;
  bool ok_ = true;
};

template <typename T>
void BodyWriter::Put(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    Bytes(value);
  } else if constexpr (std::is_same_v<T, double>) {
    Double(value);
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    Int(static_cast<int64_t>(value));
  } else if constexpr (std::is_array_v<T>) {
    static_assert(sizeof(value[0]) == 1, "only byte arrays travel whole");
    Bytes(std::string(reinterpret_cast<const char*>(value), sizeof value));
  } else if constexpr (IsStdArray<T>::value) {
    for (const auto& item : value) Put(item);  // the size is the type's
  } else if constexpr (requires { value.has_value(); }) {
    Int(value.has_value());
    if (value) Put(*value);
  } else if constexpr (requires {
                         value.size();
                         value.begin();
                       }) {
    Int(static_cast<int64_t>(value.size()));
    for (const auto& item : value) Put(item);
  } else {
    std::apply([&](const auto&... fields) { (Put(fields), ...); }, Wire<T>::Fields(value));
  }
}

template <typename T>
void BodyReader::Get(T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    value = Bytes();
  } else if constexpr (std::is_same_v<T, double>) {
    value = Double();
  } else if constexpr (std::is_same_v<T, bool>) {
    value = Int() != 0;
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    value = static_cast<T>(Int());
  } else if constexpr (std::is_array_v<T>) {
    const std::string bytes = Bytes();
    if (bytes.size() != sizeof value) ok_ = false;
    if (ok_) std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(value));
  } else if constexpr (IsStdArray<T>::value) {
    for (auto& item : value) Get(item);
  } else if constexpr (requires { value.has_value(); }) {
    value.reset();
    if (Int() != 0) Get(value.emplace());
  } else if constexpr (requires {
                         value.size();
                         value.begin();
                       }) {
    const int64_t count = Int();
    // Every item takes at least one byte: a larger count is a broken body.
    if (count < 0 || static_cast<uint64_t>(count) > body_.size() - offset_) ok_ = false;
    value.clear();
    for (int64_t i = 0; ok_ && i < count; ++i) Get(value.emplace_back());
  } else {
    std::apply([&](auto&... fields) { (Get(fields), ...); }, Wire<T>::Fields(value));
  }
}

template <typename T>
Message Encode(const T& message) {
  BodyWriter out;
  out.Put(message);
  return {Wire<T>::kKind, out.body()};
}

// nullopt when the message is of another kind, short, or longer than T.
template <typename T>
std::optional<T> Decode(const Message& message) {
  if (message.kind != Wire<T>::kKind) return std::nullopt;
  BodyReader in(message.body);
  T value{};
  in.Get(value);
  if (!in.ok() || !in.AtEnd()) return std::nullopt;
  return value;
}

enum class ReceiveStatus { kOk, kClosed, kTimedOut, kMalformed };

// Sends the whole message; false when the peer is gone.
bool SendMessage(Channel& channel, const Message& message);
// Waits for one message until `deadline` (none: for ever).
ReceiveStatus ReceiveMessage(Channel& channel, Message& message, Deadline deadline = std::nullopt);

}  // namespace host
