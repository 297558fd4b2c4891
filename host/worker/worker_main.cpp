// reversi-worker: the program of every worker process the host starts.
//   reversi-worker plugin PATH   loads the plug-in and serves its requests
//   reversi-worker game          plays the game the scheduler sends
// The channel to the host is already open (ChannelToHost).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/match/game_pool.h"
#include "host/plugins/plugin_protocol.h"
#include "host/process/child_process.h"
#include "host/system/arguments.h"

int main(int argc, char** argv) {
  // The plug-in's path in UTF-8, whatever its characters.
  const std::vector<std::string> arguments = host::ProgramArguments(argc, argv);
  const std::string role = arguments.empty() ? "" : arguments[0];
  int code = 2;
  if (role == "plugin" && arguments.size() == 2) {
    host::Channel to_host = host::ChannelToHost();
    code = host::ServePlugin(to_host, arguments[1]);
  } else if (role == "game" && arguments.size() == 1) {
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
