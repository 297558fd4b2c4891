#pragma once
// A child process that serves requests over a socket, so that whatever runs
// in it (a plug-in that crashes, aborts or loops) cannot take the host down.
// The child is a fresh program, reversi-worker, started beside the running
// one: the host may have threads, and a child forked from a threaded process
// that went on without exec could find a lock (the allocator's, the loader's)
// held for ever by a thread that no longer exists there.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "host/plugins/wire.h"

namespace host {

enum class CallStatus {
  kOk,
  kDied,      // the process ended or closed its socket
  kTimedOut,  // no answer in time: the process has been killed
  kMalformed  // the answer could not be read: the process has been killed
};

struct CallResult {
  CallStatus status = CallStatus::kOk;
  Message reply;
  std::string failure;  // what happened, for people: "crashed with SIGSEGV (...)"
};

class WorkerProcess {
 public:
  struct Options {
    // Keep the host's standard input (dialogs that talk to the terminal);
    // otherwise the child reads /dev/null and cannot steal the user's input.
    bool keep_stdin = false;
  };

  WorkerProcess() = default;
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;
  ~WorkerProcess();

  // Starts reversi-worker with `arguments` ({"plugin", PATH} or {"game"}),
  // its end of the socket on kWorkerSocketFd.  False (with `error`) when no
  // process could be started.
  bool Start(const std::vector<std::string>& arguments, const Options& options, std::string* error);

  // Waits for the next message (the child may speak first, as after start-up).
  CallResult Receive(std::optional<double> time_limit_seconds);
  // Sends `request` and waits for the reply.
  CallResult Call(const Message& request, std::optional<double> time_limit_seconds);

  // Sends `farewell` (if given), lets the child finish for `grace_seconds`,
  // then kills it.  Safe to call more than once.
  void Stop(const std::optional<Message>& farewell, double grace_seconds);

  bool running() const { return pid_ > 0; }
  // The host's end of the socket, to wait on several workers at once.
  int fd() const { return fd_; }

 private:
  // Reaps the child after its socket closed; describes how it ended.
  std::string ReapAfterClose();
  void Kill();

  pid_t pid_ = -1;
  int fd_ = -1;
};

// Where a worker process finds its end of the socket.
constexpr int kWorkerSocketFd = 3;

// reversi-worker beside the running program (a build tree) or in the installed
// tree's libexec/reversi/; empty (with `error`) when it is in neither.
std::string WorkerProgram(std::string* error);

// "crashed with SIGSEGV (Segmentation fault)", "exited with status 3", ...
std::string DescribeExit(int wait_status);

}  // namespace host
