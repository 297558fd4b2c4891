#pragma once
// Noticing that whoever writes our standard input is gone while we are busy
// elsewhere: a GUI that closed its pipe to an adapter in the middle of a
// search.  The lines still unread stay where they are; only the hang-up is
// seen (a pipe's writer closed, a socket's peer shut down, a terminal hung
// up).  A regular file never hangs up.  Windows: not watched.
#include <functional>
#include <thread>

namespace host {

class InputHangupWatch {
 public:
  // Calls `on_hangup` once, on a thread of its own, when standard input hangs up.
  explicit InputHangupWatch(std::function<void()> on_hangup);
  ~InputHangupWatch();
  InputHangupWatch(const InputHangupWatch&) = delete;
  InputHangupWatch& operator=(const InputHangupWatch&) = delete;

 private:
  std::thread thread_;
  int wake_[2] = {-1, -1};  // POSIX: a pipe that ends the watch
};

}  // namespace host
