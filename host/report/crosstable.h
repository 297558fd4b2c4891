#pragma once
#include <string>
#include <vector>

#include "host/match/round_robin.h"

namespace host {

// The players' indexes best first: by points, then by the disc difference;
// the earlier-named first when both are level.
std::vector<size_t> RankPlayers(const Standings& standings);

// The crosstable, best first (points, then the disc difference): points
// against each opponent, totals, W-D-L and discs, a line per player.
std::string FormatCrosstable(const Standings& standings);

}  // namespace host
