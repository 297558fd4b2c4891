#pragma once
// An external engine program: started in a process group of its own, spoken
// to in lines over its standard input and output.  Its standard error is kept
// (the last lines) to explain how it ended.  Ending it ends the whole group,
// so helpers the program started go with it.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace host {

class EngineProcess {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Read { kLine, kClosed, kTimedOut, kTooLong };

  EngineProcess() = default;
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;
  ~EngineProcess() { Stop(0.5); }

  // Starts argv[0] (searched in PATH when it has no "/") in the folder
  // `dir` (empty: the host's own).  False and a one-line error when it
  // cannot be run.
  bool Start(const std::vector<std::string>& argv, const std::string& dir, std::string* error);

  // Writes `line` and a newline.  False when the program no longer reads.
  bool Send(const std::string& line);

  // The next line of output without its line end; kClosed when the output
  // ended, kTimedOut past `deadline` (nullopt: no deadline), kTooLong for a
  // line longer than kMaxLine.  Only kLine fills `line`.
  Read ReadLine(std::string* line, std::optional<Clock::time_point> deadline);

  // After the output closed: how the program ended ("exited with status 1",
  // "crashed with SIGSEGV (...)"), with its last line on standard error.
  std::string DescribeEnd();

  // Closes the program's input (the polite "the game is over" every protocol
  // understands), waits up to `grace_seconds` for it to exit, then kills
  // what is left of its process group.  Safe to call more than once.
  void Stop(double grace_seconds);

  bool running() const { return pid_ > 0; }
  pid_t process_group() const { return group_; }

  static constexpr size_t kMaxLine = 1 << 16;

 private:
  void ReadStderr();
  void KillGroup();
  bool Exited(double seconds);  // the leader, within `seconds`

  pid_t pid_ = -1;
  pid_t group_ = -1;
  int io_fd_ = -1;   // the program's stdin and stdout (a socket)
  int err_fd_ = -1;  // its stderr (a pipe)
  std::string buffer_;
  std::string stderr_tail_;
  std::optional<int> exit_status_;
};

}  // namespace host
