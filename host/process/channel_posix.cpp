// Channels on POSIX: a stream socket (one descriptor both ways) or pipes.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/process/channel.h"

namespace host {

namespace {

// Milliseconds for poll: -1 for no deadline, 0 once it has passed.
int PollTimeout(Deadline deadline) {
  if (!deadline) return -1;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<int64_t>(left + 1, 1 << 30));
}

}  // namespace

bool Channel::Write(const std::string& data) {
  if (write_ == kNoHandle) return false;
  const bool socket = write_ == read_;  // a socket is one descriptor both ways
  size_t done = 0;
  while (done < data.size()) {
    // MSG_NOSIGNAL: a dead peer gives EPIPE instead of killing the host.
    const ssize_t sent = socket ? send(write_, data.data() + done, data.size() - done, MSG_NOSIGNAL)
                                : write(write_, data.data() + done, data.size() - done);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

bool Channel::Readable(Deadline deadline) {
  if (read_ == kNoHandle) return true;  // a read would say "closed" at once
  for (;;) {
    pollfd entry{read_, POLLIN, 0};
    const int timeout = PollTimeout(deadline);
    const int ready = poll(&entry, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready != 0) return true;  // data, the end, or an error a read reports
    if (timeout == 0) return false;
  }
}

Channel::Read Channel::ReadSome(std::string* out, size_t max, Deadline deadline) {
  if (read_ == kNoHandle || max == 0) return Read::kClosed;
  for (;;) {
    if (!Readable(deadline)) return Read::kTimedOut;
    char chunk[4096];
    const ssize_t got = read(read_, chunk, std::min(sizeof chunk, max));
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return Read::kClosed;
    out->append(chunk, static_cast<size_t>(got));
    return Read::kData;
  }
}

void Channel::CloseWrite() {
  if (write_ == kNoHandle) return;
  if (write_ == read_) {
    shutdown(write_, SHUT_WR);
  } else {
    close(write_);
  }
  write_ = kNoHandle;
}

void Channel::Close() {
  if (read_ != kNoHandle) close(read_);
  if (write_ != kNoHandle && write_ != read_) close(write_);
  read_ = kNoHandle;
  write_ = kNoHandle;
}

std::vector<size_t> WaitReadable(const std::vector<Channel*>& channels, Deadline deadline) {
  std::vector<size_t> ready;
  std::vector<pollfd> entries;
  for (const Channel* channel : channels) entries.push_back({channel->read_handle(), POLLIN, 0});
  for (;;) {
    const int timeout = PollTimeout(deadline);
    const int count = poll(entries.data(), entries.size(), timeout);
    if (count < 0 && errno == EINTR) return ready;  // the caller may have a flag to look at
    if (count < 0) {
      // Nothing sensible to wait on: let every caller read and see.
      for (size_t i = 0; i < channels.size(); ++i) ready.push_back(i);
      return ready;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].revents) ready.push_back(i);
    }
    if (!ready.empty() || timeout == 0) return ready;
  }
}

}  // namespace host
