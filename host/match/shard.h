#pragma once
// A match cut into parts that separate machines play: part I of N holds
// every N-th pair of games, so that the two games of an opening (one with
// each colour) stay together and the pentanomial statistics survive.
#include <optional>
#include <string>
#include <vector>

#include "host/match/game_pool.h"

namespace host {

struct Shard {
  int index = 1;  // from 1
  int count = 1;  // 1: the whole match

  bool whole() const { return count == 1; }
  bool operator==(const Shard&) const = default;
};

// "2/5" (1 <= I <= N); nullopt for anything else.
std::optional<Shard> ParseShard(const std::string& text);

// "2/5".
std::string FormatShard(const Shard& shard);

// The tasks of `schedule` (numbered, pairs at 2k and 2k+1) in `shard`:
// pair k belongs to part k mod N + 1.
std::vector<GameTask> ShardOf(const std::vector<GameTask>& schedule, const Shard& shard);

}  // namespace host
