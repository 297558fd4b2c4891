/*
 * Reads and writes a shard as text, and picks its games out of the schedule by number.
 */
#include "host/match/shard.h"

#include "host/input/read_number.h"

namespace host {

std::optional<Shard> ParseShard(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::optional<int> index = ReadNumber<int>(text.substr(0, slash));
  const std::optional<int> count = ReadNumber<int>(text.substr(slash + 1));
  if (!index || !count || *count < 1 || *index < 1 || *index > *count) return std::nullopt;
  return Shard{*index, *count};
}

std::string FormatShard(const Shard& shard) {
  return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

std::vector<GameTask> ShardOf(const std::vector<GameTask>& schedule, const Shard& shard) {
  std::vector<GameTask> part;
  for (const GameTask& task : schedule) {
    // Halving first keeps both colours of a pairing together: with three parts, games 8 and 9 are
    // pair 4, and 4 % 3 = 1 puts both in part 2.
    if (static_cast<int>(task.number / 2 % static_cast<size_t>(shard.count)) == shard.index - 1) {
      part.push_back(task);
    }
  }
  return part;
}

}  // namespace host
