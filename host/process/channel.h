#pragma once
// One end of a byte stream between two of our processes, or between the
// host and an engine program: a socket on POSIX, a pair of pipe handles on
// Windows.  Reads wait no later than a deadline, so that a child that hangs
// costs its caller a time limit, never the host.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace host {

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;  // none: wait for ever

// `seconds` from now; none for none.
Deadline DeadlineIn(std::optional<double> seconds);

#if defined(_WIN32)
using NativeHandle = void*;  // HANDLE
inline const NativeHandle kNoHandle = nullptr;
#else
using NativeHandle = int;  // file descriptor
constexpr NativeHandle kNoHandle = -1;
#endif

class Channel {
 public:
  enum class Read { kData, kClosed, kTimedOut };

  Channel() = default;
  // Takes ownership.  One handle for both ways (a socket) or one each
  // (pipes); either may be kNoHandle for a one-way channel.
  Channel(NativeHandle read, NativeHandle write);
  Channel(Channel&& other) noexcept;
  Channel& operator=(Channel&& other) noexcept;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel() { Close(); }

  // Writes all of `data`; false when the peer is gone (never a signal).
  bool Write(const std::string& data);

  // Appends what is there (at least one byte, at most `max`) to `out`;
  // kClosed at the end of the stream or on an error, kTimedOut past
  // `deadline`.
  Read ReadSome(std::string* out, size_t max, Deadline deadline);

  // Reads exactly `size` bytes into `out`.
  Read ReadExactly(char* out, size_t size, Deadline deadline);

  // True when a read would not wait: data, or the end of the stream.
  bool Readable(Deadline deadline);

  // The polite "no more from us": the peer reads the end of its input.
  void CloseWrite();
  void Close();

  bool open() const { return read_ != kNoHandle || write_ != kNoHandle; }
  NativeHandle read_handle() const { return read_; }

 private:
  NativeHandle read_ = kNoHandle;
  NativeHandle write_ = kNoHandle;  // == read_ for a socket
};

// Waits until at least one of `channels` is readable (data or the end of its
// stream) or `deadline` passes; the indices of those that are.  Empty also
// when a signal (Ctrl-C) cut the wait short, so the caller can look at it.
std::vector<size_t> WaitReadable(const std::vector<Channel*>& channels, Deadline deadline);

}  // namespace host
