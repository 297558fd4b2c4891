#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/system/reader_gone.h"

namespace host {

ReaderGoneWatch::ReaderGoneWatch(std::function<void()> on_gone) {
  struct stat info {};
  if (fstat(STDOUT_FILENO, &info) != 0) return;
  if (!S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode) && !isatty(STDOUT_FILENO)) return;
  if (pipe2(wake_, O_CLOEXEC) != 0) return;
  thread_ = std::thread([this, on_gone = std::move(on_gone)] {
    // No events asked for: only POLLERR and POLLHUP, which are always
    // reported (a pipe's writing end reports POLLERR once its reader closed).
    pollfd fds[2] = {{STDOUT_FILENO, 0, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
      const int ready = poll(fds, 2, -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || fds[1].revents) return;
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        on_gone();
        return;
      }
    }
  });
}

ReaderGoneWatch::~ReaderGoneWatch() {
  if (thread_.joinable()) {
    [[maybe_unused]] const ssize_t ignored = write(wake_[1], "", 1);
    thread_.join();
  }
  for (int fd : wake_) {
    if (fd >= 0) close(fd);
  }
}

}  // namespace host
