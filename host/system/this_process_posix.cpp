/*
 * Asks the system afresh at each call and keeps nothing.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "host/system/this_process.h"

namespace host {

long ThisProcessId() { return static_cast<long>(getpid()); }

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

bool ProcessRunning(long id) {
  // kill() takes zero and negative ids as process groups, so they never reach it.
  if (id <= 0) return true;
  // Signal 0 delivers nothing; EPERM still means the process exists, so only ESRCH counts as gone.
  return kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

}  // namespace host
