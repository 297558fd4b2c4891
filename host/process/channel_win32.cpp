// Channels on Windows: a pair of anonymous pipe handles, one each way.
// Anonymous pipes have no overlapped reads, so a wait with a deadline looks
// with PeekNamedPipe (which also reports a writer that is gone) every
// millisecond; a read without a deadline simply blocks.
#include <windows.h>
// After <windows.h>: timeBeginPeriod.
#include <timeapi.h>

#include <algorithm>

#include "host/process/channel.h"

namespace host {

namespace {

// How long a wait without a deadline lasts before WaitReadable returns
// empty: on Windows no signal cuts a wait short, so this is when a caller
// gets to look at its Ctrl-C flag.
constexpr auto kWakeUp = std::chrono::milliseconds(50);

// Data waiting in the pipe, or its writer gone (then a read says so at once).
bool PipeReady(HANDLE pipe) {
  DWORD available = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return true;
  return available > 0;
}

void Pause() {
  // Sleep(1) sleeps a whole timer tick (15.6 ms by default) unless the
  // resolution is raised; once per process is enough.
  static const bool fine_timer = [] { return timeBeginPeriod(1) == TIMERR_NOERROR; }();
  (void)fine_timer;
  Sleep(1);
}

bool Passed(Deadline deadline) { return deadline && Clock::now() >= *deadline; }

}  // namespace

bool Channel::Write(const std::string& data) {
  if (write_ == kNoHandle) return false;
  size_t done = 0;
  while (done < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(write_, data.data() + done, chunk, &written, nullptr) || written == 0) {
      return false;  // ERROR_BROKEN_PIPE, ERROR_NO_DATA: the reader is gone
    }
    done += written;
  }
  return true;
}

bool Channel::Readable(Deadline deadline) {
  if (read_ == kNoHandle) return true;  // a read would say "closed" at once
  for (;;) {
    if (PipeReady(read_)) return true;
    if (Passed(deadline)) return false;
    Pause();
  }
}

Channel::Read Channel::ReadSome(std::string* out, size_t max, Deadline deadline) {
  if (read_ == kNoHandle || max == 0) return Read::kClosed;
  if (deadline && !Readable(deadline)) return Read::kTimedOut;
  char chunk[4096];
  for (;;) {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(sizeof chunk, max));
    if (!ReadFile(read_, chunk, wanted, &got, nullptr)) return Read::kClosed;
    if (got == 0) continue;  // an empty write of the peer: nothing yet
    out->append(chunk, got);
    return Read::kData;
  }
}

void Channel::CloseWrite() {
  if (write_ == kNoHandle) return;
  if (write_ != read_) CloseHandle(write_);
  write_ = kNoHandle;
}

void Channel::Close() {
  if (read_ != kNoHandle) CloseHandle(read_);
  if (write_ != kNoHandle && write_ != read_) CloseHandle(write_);
  read_ = kNoHandle;
  write_ = kNoHandle;
}

std::vector<size_t> WaitReadable(const std::vector<Channel*>& channels, Deadline deadline) {
  const Deadline until = deadline ? deadline : Deadline(Clock::now() + kWakeUp);
  std::vector<size_t> ready;
  for (;;) {
    for (size_t i = 0; i < channels.size(); ++i) {
      const NativeHandle handle = channels[i]->read_handle();
      if (handle == kNoHandle || PipeReady(handle)) ready.push_back(i);
    }
    if (!ready.empty() || Passed(until)) return ready;
    Pause();
  }
}

}  // namespace host
