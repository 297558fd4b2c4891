// The running program on POSIX (Linux's /proc).
#include <unistd.h>

#include <filesystem>

#include "host/process/program_location.h"

namespace host {

std::string ProgramFolder() {
  std::error_code error;
  // The link holds the executable's absolute path, so the result does not depend on the current
  // directory; failure sets the error code instead of throwing.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path().string();
}

std::string ProgramFileName(const std::string& stem) { return stem; }

bool IsRunnableFile(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

}  // namespace host
