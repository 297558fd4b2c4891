/*
 * Starts xdg-open as a child process with its three standard streams on /dev/null, then leaves the
 * child's pid to a detached thread, so the caller does not wait for the browser.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "host/system/browser.h"

extern char** environ;

namespace host {

bool OpenInBrowser(const std::string& url, std::string* error) {
  // The opener's chatter stays off our output, which scripts may read.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp finds the program through PATH and returns the error number itself, so the
  // message is made from `failed` and not from errno.
  const int failed = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    if (error) *error = std::string("cannot run xdg-open: ") + std::strerror(failed);
    return false;
  }
  // Reaped when it ends, while we serve.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace host
