/*
 * Holds the system-independent parts of Channel: turning seconds into a deadline, passing on
 * handle ownership, and exact-size reads looped over ReadSome.
 */
#include "host/process/channel.h"

#include <algorithm>

namespace host {

Deadline DeadlineIn(std::optional<double> seconds) {
  if (!seconds) return std::nullopt;
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
}

Channel::Channel(NativeHandle read, NativeHandle write) : read_(read), write_(write) {}

Channel::Channel(Channel&& other) noexcept : read_(other.read_), write_(other.write_) {
  other.read_ = kNoHandle;
  other.write_ = kNoHandle;
}

Channel& Channel::operator=(Channel&& other) noexcept {
  if (this != &other) {
    // Overwriting our handles unclosed would leak them.
    Close();
    read_ = other.read_;
    write_ = other.write_;
    other.read_ = kNoHandle;
    other.write_ = kNoHandle;
  }
  return *this;
}

Channel::Read Channel::ReadExactly(char* out, size_t size, Deadline deadline) {
  std::string got;
  while (got.size() < size) {
    std::string chunk;
    // Asking only for the remainder leaves later bytes in the stream; all rounds share one
    // deadline.
    const Read status = ReadSome(&chunk, size - got.size(), deadline);
    // Bytes already read are lost here, with `out` untouched.
    if (status != Read::kData) return status;
    got += chunk;
  }
  std::copy(got.begin(), got.end(), out);
  return Read::kData;
}

}  // namespace host
