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

int main(int argc, char** argv) {
  const std::string role = argc > 1 ? argv[1] : "";
  int code = 2;
  if (role == "plugin" && argc == 3) {
    host::Channel to_host = host::ChannelToHost();
    code = host::ServePlugin(to_host, argv[2]);
  } else if (role == "game" && argc == 2) {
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
