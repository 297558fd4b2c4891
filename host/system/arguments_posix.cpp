/*
 * Takes the arguments and environment values as the system gives them, with no conversion of their
 * bytes.
 */
#include <cstdlib>

#include "host/system/arguments.h"

namespace host {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  // A variable set to nothing gives an empty string, not nullopt.
  return std::string(value);
}

}  // namespace host
