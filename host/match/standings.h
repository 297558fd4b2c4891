#pragma once
// Where a match stands: its players, schedule, scores and games, as the
// runner keeps them and its observers and reports read them.
#include <optional>
#include <string>
#include <vector>

#include "host/match/game_pool.h"
#include "host/match/score.h"
#include "host/match/sprt.h"
#include "host/player/player_spec.h"

namespace host {

struct Standings {
  std::vector<PlayerSpec> players;
  std::vector<std::vector<Score>> pairs;  // pairs[i][j]: player i against player j
  std::vector<GameTask> tasks;    // those of this run (a shard's, the games not started dropped)
  bool gauntlet = false;          // the first player against each of the others only
  std::vector<GameRecord> games;  // in task order, some perhaps unplayed
  size_t games_recorded = 0;      // games whose record files were written
  std::vector<std::string> record_errors;  // the folder or file that could not be written
  // Why the games stopped before the schedule's end, other than the SPRT: a
  // record that could not be written, a game whose player could not start,
  // Ctrl-C.  Empty when none.
  std::string stopped;
  bool interrupted = false;  // by options.pool.interrupted
  // With options.sprt: the test when it decided (or after the last pair).
  std::optional<SprtState> sprt;
  double seconds = 0.0;

  // Player `player`'s score against everyone.
  Score Total(size_t player) const {
    Score total;
    for (const Score& score : pairs[player]) total += score;
    return total;
  }
};

}  // namespace host
