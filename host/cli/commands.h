#pragma once
#include <iostream>
#include <string>
#include <vector>

namespace host {

// Runs one `reversi` command line (without the program name).  Returns the
// exit status: 0 success, 1 failure (one line on `err`), 2 wrong usage.
int RunCommand(const std::vector<std::string>& args, std::istream& in = std::cin,
               std::ostream& out = std::cout, std::ostream& err = std::cerr);

}  // namespace host
