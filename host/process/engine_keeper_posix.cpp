#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "host/process/child_process.h"
#include "host/process/engine_keeper.h"
#include "host/process/sandbox.h"

namespace host {

namespace {

constexpr int kReportFd = 3;  // where the host hears of a failed exec

[[noreturn]] void ReportAndExit() {
  const int code = errno;
  [[maybe_unused]] ssize_t ignored = write(kReportFd, &code, sizeof code);
  _exit(127);
}

// Ends this process the way the engine ended.
[[noreturn]] void EndLike(int status) {
  if (WIFSIGNALED(status)) {
    const int signal_number = WTERMSIG(status);
    prctl(PR_SET_DUMPABLE, 0);  // the engine's core, if any, is the one that counts
    signal(signal_number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    kill(getpid(), signal_number);
    _exit(128 + signal_number);
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace

std::vector<std::string> EngineKeeperArguments(bool sandboxed, const std::string& memory_limit,
                                               const std::string& temp) {
  std::vector<std::string> args;
  if (sandboxed) args.push_back("--sandbox=on");
  args.push_back("--memory-limit=" + memory_limit);
  if (!temp.empty()) args.push_back("--temp=" + temp);
  args.push_back("--");
  return args;
}

void RunEngineKeeper(const std::vector<std::string>& args) {
  SandboxPolicy policy;
  policy.on = false;
  std::string temp;
  size_t first = 0;
  for (; first < args.size() && args[first] != "--"; ++first) {
    const std::string& arg = args[first];
    if (arg == "--sandbox=on") {
      policy.on = true;
    } else if (arg.rfind("--memory-limit=", 0) == 0) {
      if (!ParseMemoryLimit(arg.substr(15), &policy.memory_limit, nullptr)) _exit(2);
    } else if (arg.rfind("--temp=", 0) == 0) {
      temp = arg.substr(7);
    } else {
      _exit(2);
    }
  }
  if (++first >= args.size()) _exit(2);

  // The host's end, even by SIGKILL, is the whole group's.
  KillGroupWithParent();

  const pid_t keeper = getpid();
  const pid_t engine = fork();
  if (engine < 0) ReportAndExit();
  if (engine == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != keeper) _exit(125);
    signal(SIGTERM, SIG_DFL);
    fcntl(kReportFd, F_SETFD, FD_CLOEXEC);
    if (policy.on) {
      if (!temp.empty()) setenv("TMPDIR", temp.c_str(), 1);
      EnterEngineSandbox(
          policy, {args[first], temp, {args.begin() + static_cast<long>(first) + 1, args.end()}});
    }
    std::vector<char*> argv;
    std::vector<std::string> words(args.begin() + static_cast<long>(first), args.end());
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    ReportAndExit();
  }
  // The channel and the report are the engine's alone: the host sees them
  // close when the engine closes them.  One copy of the channel stays here
  // until the engine ends, to tell then whether the host had closed its end.
  const int channel = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, kReportFd + 1);
  const int null_fd = open("/dev/null", O_RDWR);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null_fd, fd);
  if (null_fd > STDERR_FILENO) close(null_fd);
  close(kReportFd);
  int status = 0;
  while (waitpid(engine, &status, 0) < 0) {
    if (errno != EINTR) _exit(1);
  }
  // An engine that ended because the host did (its input closed as the host
  // died) may end before the parent-death signal comes: the host's end of
  // the channel, closed whole, says so, and the helpers go now.  A host that
  // is there kills the group itself once it has heard how the engine ended.
  pollfd host_end{channel, 0, 0};
  if (channel >= 0 && poll(&host_end, 1, 0) == 1 && (host_end.revents & POLLHUP)) kill(0, SIGKILL);
  if (channel >= 0) close(channel);
  EndLike(status);
}

}  // namespace host
