#pragma once
// `reversi report DIR...`: the report of a match or tournament from the
// records folders of its parts.
#include <ostream>
#include <string>
#include <vector>

namespace host {

// Exit statuses beyond 0 (every game there, no SPRT decision), 1 and 2.
inline constexpr int kReportMissingStatus = 3;  // games missing, no SPRT decision
inline constexpr int kReportH0Status = 4;       // the SPRT accepted ELO0
inline constexpr int kReportH1Status = 5;       // the SPRT accepted ELO1

int Report(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace host
