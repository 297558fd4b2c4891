#pragma once
#include <string>

#include "host/match/round_robin.h"

namespace host {

// The crosstable, best first (points, then the disc difference): points
// against each opponent, totals, W-D-L and discs, a line per player.
std::string FormatCrosstable(const Standings& standings);

}  // namespace host
