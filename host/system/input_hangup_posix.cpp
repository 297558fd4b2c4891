#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/system/input_hangup.h"

namespace host {

InputHangupWatch::InputHangupWatch(std::function<void()> on_hangup) {
  struct stat info {};
  if (fstat(STDIN_FILENO, &info) != 0 || S_ISREG(info.st_mode)) return;
  if (pipe2(wake_, O_CLOEXEC) != 0) return;
  thread_ = std::thread([this, on_hangup = std::move(on_hangup)] {
    // No POLLIN: waiting lines must not wake us, only the hang-up
    // (POLLHUP and POLLERR are always reported; POLLRDHUP for sockets).
    pollfd fds[2] = {{STDIN_FILENO, POLLRDHUP, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
      const int ready = poll(fds, 2, -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || fds[1].revents) return;
      if (fds[0].revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) {
        on_hangup();
        return;
      }
    }
  });
}

InputHangupWatch::~InputHangupWatch() {
  if (thread_.joinable()) {
    [[maybe_unused]] const ssize_t ignored = write(wake_[1], "", 1);
    thread_.join();
  }
  for (int fd : wake_) {
    if (fd >= 0) close(fd);
  }
}

}  // namespace host
