// reversi: loads the engine plug-ins, referees their games and lets people
// play them.  See "reversi help".
#include "host/cli/commands.h"

int main(int argc, char** argv) {
  return host::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
}
