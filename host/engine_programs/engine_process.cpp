/*
 * Runs an engine program as a child process and exchanges text lines with it. Start must come
 * first and resets the reading state; Send then writes a line, and ReadLine cuts lines from a
 * buffer kept between calls, so several lines that arrive together are handed out one by one.
 */
#include "host/engine_programs/engine_process.h"

#include "host/process/sandbox.h"

namespace host {

namespace {

std::string WithoutCarriageReturn(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

bool EngineProcess::Start(const std::vector<std::string>& argv, const std::string& dir,
                          bool sandboxed, std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    if (error) *error = "no program named";
    return false;
  }
  ChildLaunch launch;
  launch.kind = ChildLaunch::Kind::kEngine;
  launch.program = argv[0];
  launch.arguments.assign(argv.begin() + 1, argv.end());
  launch.directory = dir;
#if defined(_WIN32)
  // Refuses to start rather than run without the sandbox that was asked for.
  if (sandboxed && WorkerSandbox().on) {
    if (error) *error = "sandbox=on: engine programs have no sandbox on Windows";
    return false;
  }
#endif
  const SandboxPolicy sandbox = WorkerSandbox();
  // The engine's setting and the host's must both be on; the memory limit is passed on either way.
  launch.sandboxed = sandboxed && sandbox.on;
  launch.memory_limit = sandbox.memory_limit;
  buffer_.clear();
  output_ended_ = false;
  return process_.Start(launch, error);
}

bool EngineProcess::Send(const std::string& line) {
  return process_.running() && process_.channel().Write(line + "\n");
}

EngineProcess::Read EngineProcess::ReadLine(std::string* line, Deadline deadline) {
  for (;;) {
    const size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      *line = WithoutCarriageReturn(buffer_.substr(0, end));
      buffer_.erase(0, end + 1);
      return Read::kLine;
    }
    if (buffer_.size() > kMaxLine) return Read::kTooLong;
    if (output_ended_ || !process_.running()) return Read::kClosed;
    // The same deadline goes to each read, so it bounds the whole line, however many pieces it
    // arrives in.
    switch (process_.ReadSome(&buffer_, 4096, deadline)) {
      case Channel::Read::kData:
        continue;
      case Channel::Read::kTimedOut:
        process_.Kill();
        return Read::kTimedOut;
      case Channel::Read::kClosed:
        // Remembered so that later calls return kClosed without reading again.
        output_ended_ = true;
        // A last line without its newline still counts.
        if (!buffer_.empty()) {
          *line = WithoutCarriageReturn(buffer_);
          buffer_.clear();
          return Read::kLine;
        }
        return Read::kClosed;
    }
  }
}

}  // namespace host
