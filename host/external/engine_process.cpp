/*
 * Runs an engine program as a child process and exchanges text lines with it over a socket that
 * serves as both its standard input and output. Start forks and waits until the exec has worked or
 * failed; then Send and ReadLine carry the talk, and ReadLine also drains stderr into a short
 * tail. DescribeEnd uses that tail and the exit status to say how the program ended. The child
 * leads its own process group, so that KillGroup reaches its helpers too. pid_ is cleared once the
 * child is reaped, while group_ stays set until Stop.
 */
#include "host/external/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <thread>

#include "host/plugins/worker_process.h"

namespace host {

namespace {

constexpr size_t kStderrTail = 4096;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Runs in the child between fork and exec, so async-signal-safe calls only:
// the host's other threads may have held any lock at the fork.  Never returns.
[[noreturn]] void ExecChild(char* const args[], const char* dir, int io_fd, int err_fd,
                            int report_fd) {
  // A new group with the child as its leader, which kill(-group_) relies on.
  setpgid(0, 0);
  // Has the kernel kill the program when the thread that forked it ends, which covers a host that
  // dies without calling Stop.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // An ignored signal would stay ignored across the exec.
  signal(SIGPIPE, SIG_DFL);
  dup2(io_fd, STDIN_FILENO);
  dup2(io_fd, STDOUT_FILENO);
  dup2(err_fd, STDERR_FILENO);
  // Only the standard streams and the exec report survive.
  const int report = 3;
  dup2(report_fd, report);
  // dup2 leaves the copy without the close-on-exec flag, so it is set again: a successful exec
  // must close the descriptor, as that is how Start learns of it.
  fcntl(report, F_SETFD, FD_CLOEXEC);
  close_range(report + 1, ~0U, 0);
  // Done before the exec, so a program given by a relative path with a slash is looked up from
  // `dir`.
  if (dir && chdir(dir) != 0) {
    const int code = errno;
    [[maybe_unused]] ssize_t ignored = write(report, &code, sizeof code);
    _exit(127);
  }
  // Returns only on failure; errno then goes to Start through the report pipe.
  execvp(args[0], args);
  const int code = errno;
  [[maybe_unused]] ssize_t ignored = write(report, &code, sizeof code);
  _exit(127);
}

}  // namespace

bool EngineProcess::Start(const std::vector<std::string>& argv, const std::string& dir,
                          std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (argv.empty() || argv[0].empty()) return fail("no program named");
  int io[2];
  int err[2];
  int report[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, io) != 0) {
    return fail(std::string("cannot create a socket: ") + std::strerror(errno));
  }
  if (pipe2(err, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) {
    close(io[0]);
    close(io[1]);
    return fail(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  std::vector<char*> args;  // made here: the child may not allocate
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0)
    ExecChild(args.data(), dir.empty() ? nullptr : dir.c_str(), io[1], err[1], report[1]);
  // The host must drop its copies of the child's ends: with report[1] open the read below would
  // never see the end of the pipe, and with io[1] open ReadLine would not notice the program
  // closing its side.
  close(io[1]);
  close(err[1]);
  close(report[1]);
  if (pid < 0) {
    close(io[0]);
    close(err[0]);
    close(report[0]);
    return fail(std::string("cannot start a process: ") + std::strerror(errno));
  }
  setpgid(pid, pid);  // also in the child: whichever runs first
  pid_ = pid;
  group_ = pid;
  io_fd_ = io[0];
  err_fd_ = err[0];
  // ReadStderr reads until nothing is left and would otherwise block there.
  fcntl(err_fd_, F_SETFL, O_NONBLOCK);
  int code = 0;
  ssize_t got;
  // Waits for the exec: no bytes mean it worked and closed the pipe, a whole int is the errno of a
  // failed chdir or exec.
  while ((got = read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof code)) {
    Stop(0.0);
    return fail("cannot run " + argv[0] + ": " + std::strerror(code));
  }
  return true;
}

bool EngineProcess::Send(const std::string& line) {
  if (io_fd_ < 0) return false;
  const std::string text = line + "\n";
  size_t sent = 0;
  while (sent < text.size()) {
    // A send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed
    // connection into a false result instead of a SIGPIPE that would end the host.
    const ssize_t n = send(io_fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

void EngineProcess::ReadStderr() {
  char chunk[4096];
  while (err_fd_ >= 0) {
    const ssize_t n = read(err_fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;  // all read for now
    if (n <= 0) {
      CloseFd(err_fd_);  // the program closed it (or it failed)
      return;
    }
    stderr_tail_.append(chunk, static_cast<size_t>(n));
    // Keeps the newest bytes: 4000 held and 500 added make 4500, so the oldest 404 go.
    if (stderr_tail_.size() > kStderrTail) {
      stderr_tail_.erase(0, stderr_tail_.size() - kStderrTail);
    }
  }
}

// Lines already buffered are returned before the clock is looked at, even past the deadline. On a
// timeout the whole group is killed, so the program cannot be used afterwards.
EngineProcess::Read EngineProcess::ReadLine(std::string* line,
                                            std::optional<Clock::time_point> deadline) {
  for (;;) {
    const size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      *line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return Read::kLine;
    }
    if (buffer_.size() > kMaxLine) return Read::kTooLong;
    if (io_fd_ < 0) return Read::kClosed;
    // Built anew each turn, because ReadStderr may have closed err_fd_. Watching stderr here keeps
    // a talkative program from blocking on a full pipe.
    pollfd fds[2] = {{io_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    int wait_ms = -1;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) {
        KillGroup();
        return Read::kTimedOut;
      }
      // The cast rounds down, so 1.7 ms left becomes 1; adding 1 lets poll sleep past the deadline
      // instead of waking just before it. The cap keeps the value within an int.
      wait_ms = static_cast<int>(std::min<long long>(left + 1, 1 << 30));
    }
    const int ready = poll(fds, err_fd_ >= 0 ? 2 : 1, wait_ms);
    if (ready < 0 && errno != EINTR) return Read::kClosed;
    if (ready <= 0) continue;  // the deadline is checked above
    if (err_fd_ >= 0 && fds[1].revents) ReadStderr();
    if (!fds[0].revents) continue;
    char chunk[4096];
    const ssize_t n = recv(io_fd_, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A last line without its newline still counts.
      CloseFd(io_fd_);
      if (!buffer_.empty()) {
        *line = buffer_;
        buffer_.clear();
        if (!line->empty() && line->back() == '\r') line->pop_back();
        return Read::kLine;
      }
      return Read::kClosed;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

// Waits up to `seconds` for the child to end, looking every 5 ms and at least once, without
// reaping it. No child, or one that cannot be waited for, counts as ended.
bool EngineProcess::Exited(double seconds) {
  if (pid_ <= 0) return true;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
  for (;;) {
    // WNOWAIT leaves the leader a zombie, so its process group id cannot be
    // taken by another process before the group is killed.
    siginfo_t info{};
    const int done = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    if (done == 0 && info.si_pid == pid_) return true;
    if (done < 0 && errno != EINTR) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string EngineProcess::DescribeEnd() {
  // The output can close shortly before the process ends, hence the wait of up to two seconds.
  if (!Exited(2.0)) return "closed its output";
  KillGroup();
  std::string text = exit_status_ ? DescribeExit(*exit_status_) : "ended";
  ReadStderr();
  std::string last;
  // Picks the last line that is not blank: from "a\nbad move\n" it takes "bad move".
  size_t end = stderr_tail_.find_last_not_of("\r\n \t");
  if (end != std::string::npos) {
    const size_t start = stderr_tail_.find_last_of('\n', end);
    last = stderr_tail_.substr(start == std::string::npos ? 0 : start + 1,
                               end + 1 - (start == std::string::npos ? 0 : start + 1));
  }
  if (!last.empty()) {
    if (last.size() > 200) last = last.substr(0, 200) + "...";
    for (char& c : last) {
      // The cast matters where char is signed: bytes of UTF-8 letters would be negative and turn
      // into blanks.
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    text += " (stderr: " + last + ")";
  }
  return text;
}

// Kills first and reaps second, while the unreaped leader still holds the group id. A leader that
// had already ended keeps its own exit status. err_fd_ stays open so that DescribeEnd can read the
// last output.
void EngineProcess::KillGroup() {
  if (group_ > 0) kill(-group_, SIGKILL);
  int status = 0;
  if (pid_ > 0) {
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exit_status_ = status;
    pid_ = -1;
  }
  CloseFd(io_fd_);
}

void EngineProcess::Stop(double grace_seconds) {
  if (group_ <= 0) return;
  // The program sees the end of its input and has the grace time to leave by itself.
  if (io_fd_ >= 0) shutdown(io_fd_, SHUT_WR);
  Exited(grace_seconds);
  // Whatever is left of the group goes, the leader included.
  KillGroup();
  CloseFd(err_fd_);
  group_ = -1;
}

}  // namespace host
