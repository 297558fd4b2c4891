#pragma once
// A worker: reversi-worker in a process of its own, serving requests over a
// channel, so that whatever runs in it (a plug-in that crashes, aborts or
// loops) cannot take the host down.  The child is a fresh program started
// beside the running one, never a copy of the host: the host may have
// threads, and a child forked from a threaded process that went on without
// exec could find a lock (the allocator's, the loader's) held for ever by a
// thread that no longer exists there.
#include <optional>
#include <string>
#include <vector>

#include "host/process/child_process.h"
#include "host/process/sandbox.h"
#include "host/process/wire.h"

namespace host {

enum class CallStatus {
  kOk,
  kDied,      // the process ended or closed its channel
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
    // How the plug-in's dialogs are worked.  The terminal's keep the host's
    // standard input; otherwise the child reads the null device and cannot
    // steal the user's input.
    WorkerDialogs dialogs = WorkerDialogs::kNone;
    // The i686 worker (reversi-worker-i686.exe), which loads 32-bit DLLs for
    // the 64-bit Windows host.
    bool i686 = false;
  };

  WorkerProcess() = default;
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;
  ~WorkerProcess() { Stop(std::nullopt, 0.0); }

  // Starts reversi-worker with `arguments` ({"plugin", PATH} or {"game"}).
  // False (with `error`) when no process could be started.
  bool Start(const std::vector<std::string>& arguments, const Options& options, std::string* error);

  // Waits for the next message (the child may speak first, as after start-up).
  CallResult Receive(std::optional<double> time_limit_seconds);
  // Sends `request` and waits for the reply.
  CallResult Call(const Message& request, std::optional<double> time_limit_seconds);
  // Sends without waiting for a reply; false when the worker is gone.
  bool Send(const Message& message);

  // Sends `farewell` (if given), lets the child finish for `grace_seconds`,
  // then kills it.  Safe to call more than once.
  void Stop(const std::optional<Message>& farewell, double grace_seconds);

  bool running() const { return process_.running(); }
  // To wait on several workers at once (WaitReadable).
  Channel& channel() { return process_.channel(); }

 private:
  std::string DescribeEnd();

  ChildProcess process_;
};

// reversi-worker (or reversi-worker-i686) beside the running program (a build
// tree, the Windows tree) or in the installed tree's libexec/reversi/; empty
// (with `error`) when it is in neither.
std::string WorkerProgram(bool i686, std::string* error);

}  // namespace host
