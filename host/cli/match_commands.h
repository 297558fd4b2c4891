#pragma once
// `reversi match` and `reversi tournament`: their options, the games, and
// the report.
#include <ostream>
#include <string>
#include <vector>

namespace host {

int Match(std::vector<std::string> args, std::ostream& out, std::ostream& err);
int Tournament(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace host
