/*
 * Sets process-wide signal handling for the standard streams and answers terminal questions by
 * asking the descriptor or opening the device.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/system/console.h"

namespace host {

void PrepareStandardStreams() { signal(SIGXFSZ, SIG_IGN); }

bool IsTerminal(int fd) { return isatty(fd) != 0; }

void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

bool DialogsCanBeShown() {
  const char* device = std::getenv("REVERSI_TERMINAL");
  if (device && std::string(device) == "none") return false;
  // An empty variable counts as unset. O_NOCTTY keeps this trial open from giving the process a
  // controlling terminal.
  const int fd = open(device && *device ? device : "/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace host
