// reversi-worker: the program of every worker process the host starts.
//   reversi-worker plugin PATH [SANDBOX]  enters the sandbox, loads the
//                                         plug-in and serves its requests
//   reversi-worker game [SANDBOX]         plays the game the scheduler sends
//   reversi-worker engine ... -- PROGRAM  keeps an engine program (POSIX;
//                                         engine_keeper.h)
// SANDBOX: the policy's arguments (SandboxArguments).  The channel to the
// host is already open (ChannelToHost).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/match/game_pool.h"
#include "host/plugins/plugin_protocol.h"
#include "host/process/child_process.h"
#include "host/process/engine_keeper.h"
#include "host/process/sandbox.h"
#include "host/system/arguments.h"

int main(int argc, char** argv) {
  // The plug-in's path in UTF-8, whatever its characters.
  std::vector<std::string> args = host::ProgramArguments(argc, argv);
#if !defined(_WIN32)
  if (!args.empty() && args[0] == "engine")
    host::RunEngineKeeper(std::vector<std::string>(args.begin() + 1, args.end()));
#endif
  host::SandboxPolicy policy;
  host::WorkerDialogs dialogs = host::WorkerDialogs::kNone;
  const bool known = host::ReadSandboxArguments(&args, &policy, &dialogs);
  const std::string role = known && !args.empty() ? args[0] : "";
  int code = 2;
  if (role == "plugin" && args.size() == 2) {
    host::Channel to_host = host::ChannelToHost();
    // With --sandbox off what the plug-in starts dies with the worker's
    // parent.  In the sandbox it can start nothing, and the worker keeps the
    // parent-death signal it started with, SIGKILL, which no plug-in can
    // catch or ignore.
    if (!policy.on) host::KillGroupWithParent();
    const std::string sandbox = host::EnterSandbox(policy, {args[1], dialogs});
    code = host::ServePlugin(to_host, args[1], sandbox);
    if (!policy.on) {
      std::fflush(nullptr);
      host::EndOwnGroup();
    }
  } else if (role == "game" && args.size() == 1) {
    host::SetWorkerSandbox(policy);
    host::Channel to_host = host::ChannelToHost();
    code = host::ServeGame(to_host);
  } else {
    std::fprintf(stderr,
                 "reversi-worker is started by reversi, not by hand:\n"
                 "  reversi-worker plugin PATH\n"
                 "  reversi-worker game\n");
  }
  // A plug-in's static objects and its leaks are not ours to tear down.
  std::fflush(nullptr);
  std::_Exit(code);
}
