// What is the same for child processes on every system: how an ended one
// is described.
#include "host/process/child_process.h"

namespace host {

std::string ChildProcess::DescribeEnd(double wait_seconds) {
  const bool engine = kind_ == ChildLaunch::Kind::kEngine;
  if (running_ && !WaitForExit(wait_seconds)) {
    Kill();
    return engine ? "closed its output" : "closed its connection";
  }
  Kill();  // what is left of its tree; reaps the child
  std::string text = exit_description_.value_or("ended");
  if (!engine) return text;
  ReadStderr();
  std::string last;
  const size_t end = stderr_tail_.find_last_not_of("\r\n \t");
  if (end != std::string::npos) {
    const size_t start = stderr_tail_.find_last_of('\n', end);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    last = stderr_tail_.substr(from, end + 1 - from);
  }
  if (!last.empty()) {
    if (last.size() > 200) last = last.substr(0, 200) + "...";
    for (char& c : last) {
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    text += " (stderr: " + last + ")";
  }
  return text;
}

}  // namespace host
