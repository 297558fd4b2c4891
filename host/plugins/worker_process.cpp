#include "host/plugins/worker_process.h"

#include <fcntl.h>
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
#include <vector>

#include "host/install_dirs.h"
#include "host/plugins/program_location.h"

namespace host {

namespace {

std::optional<Clock::time_point> DeadlineFrom(std::optional<double> seconds) {
  if (!seconds) return std::nullopt;
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
}

// Runs in the child between fork and exec: async-signal-safe calls only
// (the parent's other threads may have held any lock at the fork).
[[noreturn]] void ExecWorker(int fd, int parent_pid, const char* program, char* const argv[],
                             const WorkerProcess::Options& options) {
  // Die with the host instead of lingering as an orphan that loops for ever.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent_pid) _exit(125);
  // Signal handlers of the host must not run in the plug-in's process.
  signal(SIGPIPE, SIG_DFL);
  if (!options.keep_stdin) {
    const int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) {
      dup2(null_fd, STDIN_FILENO);
      if (null_fd != STDIN_FILENO) close(null_fd);
    }
  }
  // A plug-in's own printing goes to standard error: the host's standard
  // output may be a protocol channel (nboard, gtp) that stray text corrupts.
  dup2(STDERR_FILENO, STDOUT_FILENO);
  // Keep only the standard streams and our socket: sockets of other workers
  // must not stay open here, or their ends would never see the host go.
  if (fd != kWorkerSocketFd) {
    dup2(fd, kWorkerSocketFd);
    close(fd);
  }
  fcntl(kWorkerSocketFd, F_SETFD, 0);  // a socket already on that number is close-on-exec
  close_range(kWorkerSocketFd + 1, ~0U, 0);
  execv(program, argv);
  _exit(127);
}

}  // namespace

std::string DescribeExit(int wait_status) {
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

WorkerProcess::~WorkerProcess() { Stop(std::nullopt, 0.0); }

std::string WorkerProgram(std::string* error) {
  static const std::vector<std::string> candidates = WorkerProgramCandidates();
  for (const std::string& candidate : candidates) {
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  if (error) {
    std::string places;
    for (const std::string& candidate : candidates)
      places += (places.empty() ? "" : ", ") + candidate;
    *error = "cannot find the worker program reversi-worker (looked for " +
             (places.empty() ? std::string("the running program") : places) +
             "; it is built beside reversi and installed in " + kInstallWorkerDir + ")";
  }
  return {};
}

bool WorkerProcess::Start(const std::vector<std::string>& arguments, const Options& options,
                          std::string* error) {
  const std::string program = WorkerProgram(error);
  if (program.empty()) return false;
  // Everything the child needs is made here: it may not allocate.
  std::vector<std::string> words = {"reversi-worker"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    if (error) *error = std::string("cannot create a socket: ") + std::strerror(errno);
    return false;
  }
  // Whatever the host buffered would otherwise be written twice.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const int parent_pid = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    if (error) *error = std::string("cannot start a process: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    ExecWorker(fds[1], parent_pid, program.c_str(), argv.data(), options);
  }
  close(fds[1]);
  pid_ = pid;
  fd_ = fds[0];
  return true;
}

CallResult WorkerProcess::Receive(std::optional<double> time_limit_seconds) {
  CallResult result;
  if (!running()) {
    result.status = CallStatus::kDied;
    result.failure = "is not running";
    return result;
  }
  switch (ReceiveMessage(fd_, result.reply, DeadlineFrom(time_limit_seconds))) {
    case ReceiveStatus::kOk:
      return result;
    case ReceiveStatus::kClosed:
      result.status = CallStatus::kDied;
      result.failure = ReapAfterClose();
      return result;
    case ReceiveStatus::kTimedOut:
      Kill();
      result.status = CallStatus::kTimedOut;
      result.failure = "exceeded the time limit";
      return result;
    case ReceiveStatus::kMalformed:
      Kill();
      result.status = CallStatus::kMalformed;
      result.failure = "sent an unreadable answer";
      return result;
  }
  return result;
}

CallResult WorkerProcess::Call(const Message& request, std::optional<double> time_limit_seconds) {
  if (running() && !SendMessage(fd_, request)) {
    CallResult result;
    result.status = CallStatus::kDied;
    result.failure = ReapAfterClose();
    return result;
  }
  return Receive(time_limit_seconds);
}

std::string WorkerProcess::ReapAfterClose() {
  if (!running()) return "is not running";
  // The socket closes when the process ends; give it a moment to be reaped.
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      close(fd_);
      fd_ = -1;
      pid_ = -1;
      return DescribeExit(status);
    }
    if (done < 0 && errno != EINTR) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Kill();
  return "closed its connection";
}

void WorkerProcess::Kill() {
  if (!running()) return;
  kill(pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  close(fd_);
  fd_ = -1;
  pid_ = -1;
}

void WorkerProcess::Stop(const std::optional<Message>& farewell, double grace_seconds) {
  if (!running()) return;
  if (farewell && SendMessage(fd_, *farewell)) {
    const auto deadline = DeadlineFrom(grace_seconds);
    while (Clock::now() < *deadline) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        close(fd_);
        fd_ = -1;
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  Kill();
}

}  // namespace host
