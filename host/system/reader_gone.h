#pragma once
// Noticing, while busy elsewhere, that nobody reads our standard output any
// more: the GUI behind an adapter quit (or crashed) in the middle of a
// search, and the answer has nowhere to go.  Seen when a pipe's reader
// closed, a socket's peer went or a terminal hung up; a regular file or the
// null device never goes.  The end of standard input alone is no such sign:
// a script may close its requests and still read the answers.  Windows: not
// watched.
#include <functional>
#include <thread>

namespace host {

class ReaderGoneWatch {
 public:
  // Calls `on_gone` once, on a thread of its own, when the reader goes.
  explicit ReaderGoneWatch(std::function<void()> on_gone);
  ~ReaderGoneWatch();
  ReaderGoneWatch(const ReaderGoneWatch&) = delete;
  ReaderGoneWatch& operator=(const ReaderGoneWatch&) = delete;

 private:
  std::thread thread_;
  int wake_[2] = {-1, -1};  // POSIX: a pipe that ends the watch
};

}  // namespace host
