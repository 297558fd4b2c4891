/*
 * Runs a worker program as a child process and turns each exchange with it into a CallResult.
 * Start finds the program, adds the sandbox's arguments to the caller's and launches it. Call
 * sends a request and then relies on Receive, which maps what happened on the channel to a status
 * and a reason for people. A late or unreadable answer costs the child its life, while a closed
 * channel is explained by how the process ended.
 */
#include "host/process/worker_process.h"

#include "host/install_dirs.h"
#include "host/process/program_location.h"
#include "host/process/sandbox.h"

namespace host {

std::string WorkerProgram(bool i686, std::string* error) {
  const std::string name = i686 ? "reversi-worker-i686" : "reversi-worker";
  const std::vector<std::string> candidates = WorkerProgramCandidates(name);
  for (const std::string& candidate : candidates) {
    // The first runnable candidate wins, so the order of the list decides between two installed
    // workers.
    if (IsRunnableFile(candidate)) return candidate;
  }
  if (error) {
    std::string places;
    for (const std::string& candidate : candidates)
      places += (places.empty() ? "" : ", ") + candidate;
    *error = "cannot find the worker program " + name + " (looked for " +
             (places.empty() ? std::string("the running program") : places) +
             "; it is built beside reversi and installed in " + kInstallWorkerDir + ")";
  }
  return {};
}

bool WorkerProcess::Start(const std::vector<std::string>& arguments, const Options& options,
                          std::string* error) {
  ChildLaunch launch;
  launch.kind = ChildLaunch::Kind::kWorker;
  launch.program = WorkerProgram(options.i686, error);
  if (launch.program.empty()) return false;
  launch.arguments = arguments;
  launch.keep_stdin = options.dialogs == WorkerDialogs::kTerminal;
  // The worker enters its sandbox itself (plug-in workers) or hands the
  // policy on to the plug-in workers of its game.
  const SandboxPolicy sandbox = WorkerSandbox();
  for (std::string& argument : SandboxArguments(sandbox, options.dialogs))
    launch.arguments.push_back(std::move(argument));
  // Looks at the caller's own first argument: a "game" worker gets the policy's arguments but is
  // not launched as sandboxed itself. The test for an empty list has to come before arguments[0].
  launch.sandboxed = sandbox.on && !arguments.empty() && arguments[0] == "plugin";
  launch.memory_limit = sandbox.memory_limit;
  return process_.Start(launch, error);
}

std::string WorkerProcess::DescribeEnd() {
  // The channel closes when the process ends; give it a moment to be reaped.
  return running() ? process_.DescribeEnd(1.0) : "is not running";
}

CallResult WorkerProcess::Receive(std::optional<double> time_limit_seconds) {
  CallResult result;
  if (!running()) {
    result.status = CallStatus::kDied;
    result.failure = "is not running";
    return result;
  }
  switch (ReceiveMessage(process_.channel(), result.reply, DeadlineIn(time_limit_seconds))) {
    case ReceiveStatus::kOk:
      return result;
    case ReceiveStatus::kClosed:
      result.status = CallStatus::kDied;
      result.failure = DescribeEnd();
      return result;
    case ReceiveStatus::kTimedOut:
      // Killed because a late answer left in the channel would be taken for the reply to the next
      // request.
      process_.Kill();
      result.status = CallStatus::kTimedOut;
      result.failure = "exceeded the time limit";
      return result;
    case ReceiveStatus::kMalformed:
      process_.Kill();
      result.status = CallStatus::kMalformed;
      result.failure = "sent an unreadable answer";
      return result;
  }
  return result;
}

bool WorkerProcess::Send(const Message& message) {
  return running() && SendMessage(process_.channel(), message);
}

CallResult WorkerProcess::Call(const Message& request, std::optional<double> time_limit_seconds) {
  // With no process running the send is skipped and Receive reports "is not running", so that case
  // is worded in one place.
  if (running() && !SendMessage(process_.channel(), request)) {
    CallResult result;
    result.status = CallStatus::kDied;
    result.failure = DescribeEnd();
    return result;
  }
  return Receive(time_limit_seconds);
}

void WorkerProcess::Stop(const std::optional<Message>& farewell, double grace_seconds) {
  if (!running()) return;
  // Without a farewell there is nothing to wait for.
  const bool said = farewell && SendMessage(process_.channel(), *farewell);
  // A farewell that could not be sent earns no grace either, as the child has nothing to act on.
  process_.Stop(said ? grace_seconds : 0.0);
}

}  // namespace host
