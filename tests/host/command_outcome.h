#pragma once
// Runs a `reversi` command in this process, as the command line would, and
// keeps what it printed.
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/commands.h"

namespace host_test {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome Command(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = host::RunCommand(args, in, out, err);
  return {status, out.str(), err.str()};
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace host_test
