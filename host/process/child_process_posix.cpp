// Child processes on POSIX: fork, then only async-signal-safe calls until
// exec, because the host may have threads and a lock one of them held at the
// fork would stay held for ever in the child.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include "host/process/child_process.h"
#include "host/process/engine_keeper.h"
#include "host/process/worker_process.h"

namespace host {

namespace {

// Where a worker finds its end of the channel.
constexpr int kWorkerChannelFd = 3;
// Where the child reports a failed exec, above its channel.
constexpr int kEngineReportFd = 3;
constexpr int kWorkerReportFd = 4;
constexpr size_t kStderrTail = 4096;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

[[noreturn]] void ReportAndExit(int report_fd) {
  const int code = errno;
  [[maybe_unused]] ssize_t ignored = write(report_fd, &code, sizeof code);
  _exit(127);
}

struct ExecPlan {
  const char* program;
  char* const* argv;
  const char* directory;  // nullptr: the host's
  bool engine;            // `program` is the engine's keeper (engine_keeper.h)
  bool keep_stdin;
  bool own_group;
  int parent_pid;
  int channel_fd;  // the child's end
  int stderr_fd;   // engine: the pipe's writing end
  int report_fd;
};

// In the child, between fork and exec.  Never returns.
[[noreturn]] void ExecChild(const ExecPlan& plan) {
  // Die with the host instead of lingering as an orphan that loops for ever
  // (an engine's keeper then kills the engine's whole group).
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != plan.parent_pid) _exit(125);
  // A process group of its own, so that Kill ends all it started; a worker
  // whose dialogs read the terminal stays in the terminal's group (its
  // sandbox lets it start nothing).
  if (plan.own_group) setpgid(0, 0);
  // Signal handlers and ignored signals of the host are not the child's.
  signal(SIGPIPE, SIG_DFL);
  // Descriptors above the standard ones are moved to high numbers first,
  // so that no dup2 below overwrites one still to be moved.
  const int report = fcntl(plan.report_fd, F_DUPFD_CLOEXEC, 10);
  const int channel = fcntl(plan.channel_fd, F_DUPFD, 10);
  const int err = plan.engine ? fcntl(plan.stderr_fd, F_DUPFD, 10) : -1;
  if (report < 0 || channel < 0 || (plan.engine && err < 0)) _exit(127);
  if (plan.engine) {
    dup2(channel, STDIN_FILENO);
    dup2(channel, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
  } else {
    if (!plan.keep_stdin) {
      const int null_fd = open("/dev/null", O_RDONLY);
      if (null_fd >= 0) {
        dup2(null_fd, STDIN_FILENO);
        if (null_fd != STDIN_FILENO) close(null_fd);
      }
    }
    // A plug-in's own printing goes to standard error: the host's standard
    // output may be a protocol channel (nboard, gtp) that stray text corrupts.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    dup2(channel, kWorkerChannelFd);
  }
  // The exec report just above the channels; close-on-exec, so that a good
  // exec closes it unwritten (an engine's keeper hands it on to the engine).
  const int keep = plan.engine ? kEngineReportFd : kWorkerReportFd;
  dup2(report, keep);
  if (!plan.engine) fcntl(keep, F_SETFD, FD_CLOEXEC);
  // Keep only what the child needs: channels of other children must not stay
  // open here, or their ends would never see the host go.
  close_range(static_cast<unsigned>(keep + 1), ~0U, 0);
  if (plan.directory && chdir(plan.directory) != 0) ReportAndExit(keep);
  execv(plan.program, plan.argv);
  ReportAndExit(keep);
}

// "crashed with SIGSEGV (Segmentation fault)", "exited with status 3", ...
std::string DescribeWaitStatus(int wait_status) {
  if (WIFSIGNALED(wait_status)) {
    const int signal_number = WTERMSIG(wait_status);
    const char* abbreviation = sigabbrev_np(signal_number);
    const std::string name = abbreviation ? std::string("SIG") + abbreviation
                                          : "signal " + std::to_string(signal_number);
    const char* what = signal_number == SIGABRT ? "aborted" : "crashed";
    return std::string(what) + " with " + name + " (" + strsignal(signal_number) + ")";
  }
  if (WIFEXITED(wait_status))
    return "exited with status " + std::to_string(WEXITSTATUS(wait_status));
  return "ended";
}

}  // namespace

bool ChildProcess::Start(const ChildLaunch& launch, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  Stop(0.0);
  if (launch.program.empty()) return fail("no program named");
  std::error_code ignored;
  const bool engine = launch.kind == ChildLaunch::Kind::kEngine;
  // An engine is started by its keeper, reversi-worker engine.
  const std::string program = engine ? WorkerProgram(false, error) : launch.program;
  if (program.empty()) return false;
  std::string temp;
  if (engine && launch.sandboxed) {
    std::string pattern =
        (std::filesystem::temp_directory_path(ignored) / "reversi-engine-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      return fail(std::string("cannot create a temporary folder: ") + std::strerror(errno));
    temp = pattern;
  }
  int channel[2];
  int err[2] = {-1, -1};
  int report[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
    return fail(std::string("cannot create a socket: ") + std::strerror(errno));
  if ((engine && pipe2(err, O_CLOEXEC) != 0) || pipe2(report, O_CLOEXEC) != 0) {
    close(channel[0]);
    close(channel[1]);
    CloseFd(err[0]);
    CloseFd(err[1]);
    return fail(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  // Everything the child needs is made here: it may not allocate.
  std::vector<std::string> words = {"reversi-worker"};
  if (engine) {
    words.push_back("engine");
    const std::string limit =
        launch.memory_limit ? std::to_string(*launch.memory_limit) : std::string("none");
    for (std::string& word : EngineKeeperArguments(launch.sandboxed, limit, temp))
      words.push_back(std::move(word));
    words.push_back(launch.program);
  }
  words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const bool own_group = engine || !launch.keep_stdin;
  const ExecPlan plan{program.c_str(),
                      argv.data(),
                      launch.directory.empty() ? nullptr : launch.directory.c_str(),
                      engine,
                      launch.keep_stdin,
                      own_group,
                      getpid(),
                      channel[1],
                      err[1],
                      report[1]};
  // Whatever the host buffered would otherwise be written twice.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) ExecChild(plan);
  close(channel[1]);
  CloseFd(err[1]);
  close(report[1]);
  if (pid < 0) {
    close(channel[0]);
    CloseFd(err[0]);
    close(report[0]);
    return fail(std::string("cannot start a process: ") + std::strerror(errno));
  }
  if (own_group) setpgid(pid, pid);  // also in the child: whichever runs first
  pid_ = pid;
  own_group_ = own_group;
  temp_dir_ = temp;
  running_ = true;
  kind_ = launch.kind;
  exit_description_.reset();
  stderr_tail_.clear();
  channel_ = Channel(channel[0], channel[0]);
  stderr_fd_ = err[0];
  if (stderr_fd_ >= 0) fcntl(stderr_fd_, F_SETFL, O_NONBLOCK);
  int code = 0;
  ssize_t got;
  while ((got = read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof code)) {
    Stop(0.0);
    return fail("cannot run " + launch.program + ": " + std::strerror(code));
  }
  return true;
}

void ChildProcess::ReadStderr() {
  char chunk[4096];
  while (stderr_fd_ >= 0) {
    const ssize_t n = read(stderr_fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;  // all read for now
    if (n <= 0) {
      CloseFd(stderr_fd_);  // the program closed it (or it failed)
      return;
    }
    stderr_tail_.append(chunk, static_cast<size_t>(n));
    if (stderr_tail_.size() > kStderrTail) {
      stderr_tail_.erase(0, stderr_tail_.size() - kStderrTail);
    }
  }
}

Channel::Read ChildProcess::ReadSome(std::string* out, size_t max, Deadline deadline) {
  while (stderr_fd_ >= 0 && channel_.open()) {
    // Wait on both, so that an engine that writes much to standard error
    // never blocks on a full pipe while we wait for its answer.
    pollfd fds[2] = {{channel_.read_handle(), POLLIN, 0}, {stderr_fd_, POLLIN, 0}};
    int timeout = -1;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) return Channel::Read::kTimedOut;
      timeout = static_cast<int>(std::min<int64_t>(left + 1, 1 << 30));
    }
    const int ready = poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if (fds[1].revents) ReadStderr();
    if (fds[0].revents) break;
  }
  return channel_.ReadSome(out, max, deadline);
}

bool ChildProcess::WaitForExit(double seconds) {
  if (!running_) return true;
  if (exit_description_) return true;
  const Deadline deadline = DeadlineIn(seconds);
  for (;;) {
    // WNOWAIT leaves the child a zombie, so that its process group id cannot
    // be taken by another process before the group is killed.
    siginfo_t info{};
    const int done = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    if (done == 0 && info.si_pid == pid_) return true;
    if (done < 0 && errno != EINTR) return true;
    if (Clock::now() >= *deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void ChildProcess::Reap() {
  if (!running_) return;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  exit_description_ = DescribeWaitStatus(status);
  running_ = false;
  pid_ = -1;
  if (!temp_dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(temp_dir_, ignored);
    temp_dir_.clear();
  }
}

void ChildProcess::Kill() {
  if (!running_) return;
  // The whole group (the leader, a zombie at worst, keeps its id): what a
  // worker or an engine started dies with it.  A worker that keeps the
  // terminal is in the terminal's group, and alone: its sandbox lets it
  // start nothing.
  kill(own_group_ ? -pid_ : pid_, SIGKILL);
  Reap();
  channel_.Close();
}

void ChildProcess::Stop(double grace_seconds) {
  if (running_) {
    channel_.CloseWrite();
    if (grace_seconds > 0) WaitForExit(grace_seconds);
    Kill();
  }
  channel_.Close();
  CloseFd(stderr_fd_);
}

namespace {

void KillGroup(int) { kill(0, SIGKILL); }

}  // namespace

void EndOwnGroup() {
  if (getpgrp() == getpid()) KillGroup(0);
}

void KillGroupWithParent() {
  if (getpgrp() != getpid()) return;  // in the terminal's group: it alone
  const pid_t parent = getppid();
  signal(SIGTERM, KillGroup);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent || parent == 1) KillGroup(0);
}

Channel ChannelToHost() { return Channel(kWorkerChannelFd, kWorkerChannelFd); }

}  // namespace host
