/*
 * Creates and removes files by direct C library calls, whose errno reaches the caller.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "host/system/new_file.h"

namespace host {

int CreateNewFile(const std::string& path) {
  // O_EXCL joins the existence check and the creation in one step.
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

int CreateUniqueFile(std::string* pattern) { return mkstemp(pattern->data()); }

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

}  // namespace host
