#pragma once
// Matches and tournaments: every pair of players plays each opening twice,
// once with each colour; games run in parallel processes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/match/game_pool.h"
#include "host/match/score.h"
#include "host/match/sprt.h"

namespace host {

struct RoundRobinOptions {
  int games_per_pairing = 20;  // even: each opening with both colours
  PoolOptions pool;
  std::vector<Line> openings;  // used in order, from the first again when they run out
  std::string records_dir;     // empty: no files; see PrepareRecordFolder
  // Two players only: stop starting games once the test decides.
  std::optional<SprtSettings> sprt;
};

struct Standings {
  std::vector<PlayerSpec> players;
  std::vector<std::vector<Score>> pairs;  // pairs[i][j]: player i against player j
  std::vector<GameTask> tasks;
  std::vector<GameRecord> games;           // in task order, some perhaps unplayed
  size_t games_recorded = 0;               // games whose record files were written
  std::vector<std::string> record_errors;  // the folder or file that could not be written
  // Why the games stopped before the schedule's end, other than the SPRT: a
  // record that could not be written, a game whose player could not start,
  // Ctrl-C.  Empty when none.
  std::string stopped;
  bool interrupted = false;  // by options.pool.interrupted
  // With options.sprt: the test when it decided (or after the last pair).
  std::optional<SprtState> sprt;
  double seconds = 0.0;

  Score Total(size_t player) const;
};

// Games played: those with no `unplayed` reason.
size_t GamesPlayed(const Standings& standings);

// Counts one finished game for both of its players.
void ScoreGame(const GameTask& task, const GameRecord& record, Standings* standings);

// "game 3 (Kite-Otter)": game `index` of the schedule.
std::string GameName(size_t index, const GameRecord& record);

// The games of a round robin in playing order: opening by opening, every
// pairing with both colours.
std::vector<GameTask> ScheduleRoundRobin(const std::vector<PlayerSpec>& players,
                                         const RoundRobinOptions& options);

// Told of each game as soon as it is scored: the standings so far (every
// task, the pairs with this game counted; `games` is filled only at the end),
// how many games have been scored, the game's index in the tasks and its
// record.
using GameScored = std::function<void(const Standings& standings, size_t scored, size_t index,
                                      const GameRecord& record)>;

// Plays the schedule.  The records folder is prepared first: when it cannot
// be used no game is played (record_errors and `stopped` say why).  A record
// that cannot be written, or a game whose player could not be started, stops
// the match: no further game starts, and the games running finish and count.
Standings RunRoundRobin(const std::vector<PlayerSpec>& players, const RoundRobinOptions& options,
                        const GameScored& on_scored = {});

}  // namespace host
