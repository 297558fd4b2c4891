#pragma once
// The standings of a whole match from the games its parts recorded (the
// folders of a sharded match, read back): every game of the schedule in
// order, those no folder holds marked kMissing.
#include <map>
#include <vector>

#include "host/match/round_robin.h"

namespace host {

// The `unplayed` reason of a game no folder holds.
inline constexpr const char* kMissing = "missing: in none of the records folders";

// `options` as the schedule file gives them (its shard ignored); the SPRT,
// if any, is fed the pairs in schedule order and holds its first decision,
// as a match played one game at a time would.
Standings MergeStandings(const std::vector<PlayerSpec>& players, RoundRobinOptions options,
                         const std::map<size_t, GameRecord>& played);

}  // namespace host
