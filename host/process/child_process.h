#pragma once
// A child process the host talks to: reversi-worker (a plug-in's or a
// game's process) or an engine program.  This is the one place that knows
// how processes start and end on this operating system; everything above
// talks to a ChildProcess and its Channel.
//
// Ending a child ends everything it started: on POSIX it gets a process
// group of its own (but a worker whose dialogs read the terminal), killed
// whole, and an engine program's group dies with the host even when the host
// is killed (its keeper, engine_keeper.h); on Windows every child is in a
// job object that is closed with it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/process/channel.h"

namespace host {

struct ChildLaunch {
  enum class Kind {
    // reversi-worker: messages on a channel of their own (its standard
    // output goes to standard error, where a plug-in's printing harms
    // nobody); standard input is the null device unless keep_stdin.
    kWorker,
    // An engine program: its standard input and output are the channel,
    // standard error is kept (its last lines) to say how it ended, and it
    // gets a process tree of its own that Stop ends whole.
    kEngine,
  };
  Kind kind = Kind::kWorker;
  std::string program;                 // a path; for an engine without a folder, looked up in PATH
  std::vector<std::string> arguments;  // after the program's own name
  std::string directory;               // empty: the host's working folder
  bool keep_stdin = false;             // kWorker: the terminal, for dialogs
  // A plug-in worker in its sandbox (on Windows its job holds one process
  // and `memory_limit` bytes; on Linux the worker limits itself), or an
  // engine program in its sandbox (sandbox=on; POSIX only).
  bool sandboxed = false;
  std::optional<uint64_t> memory_limit;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Stop(0.0); }

  // False with a one-line `error` when it could not be started (for an
  // engine, also when its program cannot be run: "cannot run X: ...").
  bool Start(const ChildLaunch& launch, std::string* error);

  Channel& channel() { return channel_; }
  bool running() const { return running_; }

  // Reads from the channel as Channel::ReadSome does, meanwhile keeping the
  // last of an engine's standard error (a full pipe would stall it).
  Channel::Read ReadSome(std::string* out, size_t max, Deadline deadline);

  // Waits up to `seconds` for the child to end by itself; true if it did.
  bool WaitForExit(double seconds);

  // After its channel closed: how it ended ("exited with status 3",
  // "crashed with SIGSEGV (Segmentation fault)", "closed its connection"
  // when it is still alive after `wait_seconds`), with the last line of an
  // engine's standard error.  Kills what is left.
  std::string DescribeEnd(double wait_seconds);

  // Closes our end for writing (the polite "we are done" every peer
  // understands), waits up to `grace_seconds`, then kills the whole tree and
  // reaps it.  Safe to call more than once.
  void Stop(double grace_seconds);

  // Kills the whole tree at once.
  void Kill();

 private:
  void ReadStderr();
  void Reap();

  Channel channel_;
  bool running_ = false;
  ChildLaunch::Kind kind_ = ChildLaunch::Kind::kWorker;
  std::optional<std::string> exit_description_;
  std::string stderr_tail_;
#if defined(_WIN32)
  void* process_ = nullptr;  // HANDLE
  void* job_ = nullptr;      // HANDLE
  void* stderr_ = nullptr;   // HANDLE, kEngine
#else
  int pid_ = -1;
  bool own_group_ = false;
  int stderr_fd_ = -1;    // kEngine
  std::string temp_dir_;  // kEngine in its sandbox: its temporary folder
#endif
};

// In a child that leads a process group of its own (a worker, an engine's
// keeper): when its parent ends, even killed, the whole group is killed, so
// that nothing started in it outlives the host.  Nothing on Windows, where
// the job object does it.
void KillGroupWithParent();

// Kills the process group this process leads, itself with it: the end of a
// worker whose plug-in may have started processes (--sandbox off), which
// may come from the host's end before its parent-death signal does.
// Nothing when it leads no group, or on Windows.
void EndOwnGroup();

// The worker's end of its channel to the host (in reversi-worker, first).
// On Windows it also makes a crash or an abort end the worker at once with
// its code (no debugger, no error dialog).
Channel ChannelToHost();

}  // namespace host
