#pragma once
// Matches and tournaments: every pair of players plays each opening twice,
// once with each colour; games run in parallel processes.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/match/game_pool.h"
#include "host/match/match_observer.h"
#include "host/match/records.h"
#include "host/match/score.h"
#include "host/match/shard.h"
#include "host/match/sprt.h"
#include "host/match/standings.h"

namespace host {

struct RoundRobinOptions {
  int games_per_pairing = 20;  // even: each opening with both colours
  PoolOptions pool;
  std::vector<Line> openings;  // used in order, from the first again when they run out
  std::string records_dir;     // empty: no files; see RecordFolderClaim
  // records_dir already claimed (the command line claims it before its
  // heading); none: RunRoundRobin claims it before the first game.
  std::shared_ptr<RecordFolderClaim> records_claim;
  // Two players only: stop starting games once the test decides.
  std::optional<SprtSettings> sprt;
  // A game whose player could not be started stops the match (the command
  // line, which loaded every player first); false: the other games go on
  // (the web page, whose engine programs start with their games).
  bool stop_when_unplayed = true;
  // The first player against each of the others only.
  bool gauntlet = false;
  // The part of the schedule to play (ShardOf); a part does not stop on
  // the SPRT, which is the whole match's.
  Shard shard;
  // Games already played, by their number in the schedule (a resumed
  // match's, read back from its records): counted, not played again.
  std::map<size_t, GameRecord> played;
};

// Games played: those with no `unplayed` reason.
size_t GamesPlayed(const Standings& standings);

// Counts one finished game for both of its players.
void ScoreGame(const GameTask& task, const GameRecord& record, Standings* standings);

// The labels of the players, in order.
std::vector<std::string> Labels(const std::vector<PlayerSpec>& players);

// "game 3 (Kite-Otter)": game `number` of the schedule (GameTask::number).
std::string GameName(size_t number, const GameRecord& record);

// The games of a round robin (or a gauntlet) in playing order, numbered:
// opening by opening, every pairing with both colours.
std::vector<GameTask> ScheduleRoundRobin(const std::vector<PlayerSpec>& players,
                                         const RoundRobinOptions& options);

// Plays the schedule (options.shard of it, but for options.played), and tells `observers` of it as
// it goes.  The records folder is claimed first: when it cannot be used no game is played
// (record_errors and `stopped` say why).  The jobs are capped at what the
// schedule and the machine can use (LimitJobs).  A record that cannot be
// written, or a game whose player could not be started, stops the match: no
// further game starts, and the games running finish and count.
Standings RunRoundRobin(const std::vector<PlayerSpec>& players, const RoundRobinOptions& options,
                        const std::vector<MatchObserver*>& observers = {});

}  // namespace host
