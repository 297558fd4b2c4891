#pragma once
// The games that did not end on the board: forfeits, and games not played.
#include <string>

#include "host/match/round_robin.h"

namespace host {

// The forfeits, one line each: "game 3 (Kite-Broken): Broken crashed ...";
// empty when there were none.
std::string FormatForfeits(const Standings& standings);

// The games not played for a reason other than Ctrl-C, one line each:
// "game 3 (Kite-Otter): Kite could not be started: ...".
std::string FormatUnplayed(const Standings& standings);

}  // namespace host
