#pragma once
// An external engine program, spoken to in lines over its standard input and
// output.  The process itself (its own tree, its standard error kept to
// explain how it ended) is a ChildProcess of kind kEngine.
#include <optional>
#include <string>
#include <vector>

#include "host/process/child_process.h"

namespace host {

class EngineProcess {
 public:
  enum class Read { kLine, kClosed, kTimedOut, kTooLong };

  EngineProcess() = default;
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;
  ~EngineProcess() { Stop(0.5); }

  // Starts argv[0] (searched in PATH when it has no folder) in the folder
  // `dir` (empty: the host's own).  False and a one-line error when it
  // cannot be run.
  // `sandboxed`: in its sandbox (EngineProgram::sandboxed), unless the
  // command line turned the sandbox off.
  bool Start(const std::vector<std::string>& argv, const std::string& dir, bool sandboxed,
             std::string* error);

  // Writes `line` and a newline.  False when the program no longer reads.
  bool Send(const std::string& line);

  // The next line of output without its line end; kClosed when the output
  // ended, kTimedOut past `deadline` (the program is then killed), kTooLong
  // for a line longer than kMaxLine.  Only kLine fills `line`.
  Read ReadLine(std::string* line, Deadline deadline);

  // After the output closed: how the program ended ("exited with status 1",
  // "crashed with SIGSEGV (...)"), with its last line on standard error.
  std::string DescribeEnd() { return process_.DescribeEnd(2.0); }

  // Closes the program's input (the polite "the game is over" every protocol
  // understands), waits up to `grace_seconds` for it to exit, then kills
  // what is left of its tree.  Safe to call more than once.
  void Stop(double grace_seconds) { process_.Stop(grace_seconds); }

  bool running() const { return process_.running(); }

  static constexpr size_t kMaxLine = 1 << 16;

 private:
  ChildProcess process_;
  std::string buffer_;
  bool output_ended_ = false;
};

}  // namespace host
