// reversi: loads the engine plug-ins, referees their games and lets people
// play them.  See "reversi help".
#include <signal.h>

#include "host/cli/commands.h"

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) reached by a record is then a failed write,
  // reported with the games played, instead of the end of the program.
  signal(SIGXFSZ, SIG_IGN);
  return host::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
}
