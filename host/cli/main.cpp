// reversi: loads the engine plug-ins, referees their games and lets people
// play them.  See "reversi help".
#include "host/cli/commands.h"
#include "host/system/arguments.h"
#include "host/system/console.h"

int main(int argc, char** argv) {
  host::PrepareStandardStreams();
  return host::RunCommand(host::ProgramArguments(argc, argv));
}
