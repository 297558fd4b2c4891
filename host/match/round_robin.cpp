/*
 * Builds the schedule, plays one shard of it through the game pool and gathers the results in a
 * single Standings. RunRoundRobin claims the records folder, counts the games read back from an
 * earlier run, hands the rest to PlayGames and, as games end, feeds the SPRT, the scores and then
 * the observers. Three numberings meet here: the pool's k indexes to_play, to_play gives an index
 * into standings.tasks, and a task's number is its place in the whole schedule.
 */
#include "host/match/round_robin.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/match/jobs.h"
#include "host/match/records.h"
#include "host/match/records_writer.h"
#include "host/match/sprt_watch.h"

namespace host {

namespace {

// The first match wins, so results stay apart only when the labels are unique.
size_t PlayerIndex(const std::vector<PlayerSpec>& players, const std::string& label) {
  for (size_t i = 0; i < players.size(); ++i) {
    if (players[i].label == label) return i;
  }
  return 0;
}

}  // namespace

// Fills two mirrored cells: a 40-24 win for black adds a win to [black][white] and a 24-40 loss to
// [white][black]. The pairs table must already be sized to the players.
void ScoreGame(const GameTask& task, const GameRecord& record, Standings* standings) {
  const size_t black = PlayerIndex(standings->players, task.black.label);
  const size_t white = PlayerIndex(standings->players, task.white.label);
  standings->pairs[black][white].Add(record.BlackScore(), record.WhiteScore());
  standings->pairs[white][black].Add(record.WhiteScore(), record.BlackScore());
}

size_t GamesPlayed(const Standings& standings) {
  return static_cast<size_t>(std::count_if(standings.games.begin(), standings.games.end(),
                                           [](const GameRecord& g) { return g.unplayed.empty(); }));
}

std::vector<std::string> Labels(const std::vector<PlayerSpec>& players) {
  std::vector<std::string> labels;
  for (const PlayerSpec& player : players) labels.push_back(player.label);
  return labels;
}

std::string GameName(size_t number, const GameRecord& record) {
  return "game " + std::to_string(number + 1) + " (" + record.black + "-" + record.white + ")";
}

// With three players and four games a pairing, two openings are each played by three pairings in
// both colours, which makes 12 games. The halving drops an odd game, and an empty list of openings
// gives an empty schedule.
std::vector<GameTask> ScheduleRoundRobin(const std::vector<PlayerSpec>& players,
                                         const RoundRobinOptions& options) {
  std::vector<GameTask> tasks;
  const int pairs_of_games = options.games_per_pairing / 2;
  for (int k = 0; k < pairs_of_games && !options.openings.empty(); ++k) {
    // With three openings, k = 3 starts again at the first.
    const Line& opening = options.openings[static_cast<size_t>(k) % options.openings.size()];
    for (size_t i = 0; i < players.size(); ++i) {
      // A gauntlet: the first player against each of the others only.
      for (size_t j = i + 1; j < players.size() && (i == 0 || !options.gauntlet); ++j) {
        // tasks.size() is read before the push, so it is the new task's own index. Tasks are
        // pushed two at a time, which puts a pairing's games at 2k and 2k+1, as ShardOf needs.
        tasks.push_back({players[i], players[j], opening, tasks.size()});
        tasks.push_back({players[j], players[i], opening, tasks.size()});
      }
    }
  }
  return tasks;
}

Standings RunRoundRobin(const std::vector<PlayerSpec>& players, const RoundRobinOptions& options,
                        const std::vector<MatchObserver*>& observers) {
  const auto start = std::chrono::steady_clock::now();
  Standings standings;
  standings.players = players;
  standings.gauntlet = options.gauntlet;
  standings.pairs.assign(players.size(), std::vector<Score>(players.size()));
  const std::vector<GameTask> schedule = ScheduleRoundRobin(players, options);
  standings.tasks = ShardOf(schedule, options.shard);
  std::shared_ptr<RecordFolderClaim> claim = options.records_claim;
  if (!options.records_dir.empty() && !claim) {
    std::string error;
    claim = RecordFolderClaim::Claim(options.records_dir, MatchName(Labels(players)), &error);
    if (!claim) {
      standings.record_errors.push_back(error);
      standings.stopped = error;
      // Clearing the tasks keeps the result consistent, since no games go with them. The return
      // comes before any observer is called, Finished included.
      standings.tasks.clear();
      return standings;
    }
  }
  // The records are written first: what the other observers report of a
  // game has its files by then.
  std::vector<MatchObserver*> all;
  std::unique_ptr<RecordsWriter> records;
  if (claim) {
    records = std::make_unique<RecordsWriter>(claim);
    all.push_back(records.get());
  }
  all.insert(all.end(), observers.begin(), observers.end());
  // A resumed match counts the games it read back and plays the others.
  standings.games.resize(standings.tasks.size());
  std::vector<size_t> to_play;  // indices into standings.tasks
  std::vector<bool> counted(standings.tasks.size(), false);
  size_t finished = 0;
  // A shard plays on whatever its own part says: the test is the whole
  // match's, taken when the parts are merged (reversi report).
  SprtWatch sprt(options.shard.whole() ? options.sprt : std::nullopt, players,
                 (schedule.size() + 1) / 2);
  // Games read back go through the same SPRT and score counting as games played now, so the test
  // may already be decided before the pool starts.
  for (size_t i = 0; i < standings.tasks.size(); ++i) {
    const auto found = options.played.find(standings.tasks[i].number);
    if (found == options.played.end()) {
      to_play.push_back(i);
      continue;
    }
    standings.games[i] = found->second;
    if (!options.pool.keep_moves) standings.games[i].moves.clear();
    counted[i] = true;
    // The record is taken from options.played because the copy in standings may just have lost its
    // moves.
    sprt.GameOver(standings.tasks[i].number, found->second);
    ScoreGame(standings.tasks[i], found->second, &standings);
    ++finished;
  }
  std::vector<GameTask> tasks;
  for (size_t i : to_play) tasks.push_back(standings.tasks[i]);
  // A copy, because the caller's options are const and the job limit and callbacks belong to this
  // run. The limit is worked out from the games left to play, not from the whole shard.
  PoolOptions pool = options.pool;
  pool.jobs = LimitJobs(pool.jobs, tasks.size(), std::thread::hardware_concurrency()).jobs;
  pool.on_start = [&](size_t k) {
    for (MatchObserver* observer : all) observer->GameStarted(standings, to_play[k]);
  };
  // One observer that wants moves is enough to turn the callback on, and then all of them are sent
  // the moves.
  if (std::any_of(all.begin(), all.end(), [](const MatchObserver* o) { return o->WantsMoves(); })) {
    pool.on_move = [&](size_t k, const MoveRecord& move, const game::Position& after) {
      for (MatchObserver* observer : all) observer->Moved(to_play[k], move, after);
    };
  }
  const std::vector<GameRecord> played = PlayGames(
      tasks, pool,
      [&](size_t k, const GameRecord& record) {
        const size_t index = to_play[k];
        counted[index] = true;
        const size_t number = standings.tasks[index].number;
        // An unplayed game is left out of the SPRT, the scores and `finished`, but it is still
        // marked as counted and still reported to the observers.
        if (!record.unplayed.empty()) {
          if (options.stop_when_unplayed && standings.stopped.empty()) {
            standings.stopped = GameName(number, record) + " was not played: " + record.unplayed;
          }
        } else {
          sprt.GameOver(number, record);
          ScoreGame(standings.tasks[index], record, &standings);
          ++finished;
        }
        for (MatchObserver* observer : all) {
          observer->GameEnded(standings, finished, index, record);
          // The records writer comes first in `all`, so the observers after it already see the
          // updated count and errors for this game.
          if (observer == records.get()) {
            standings.games_recorded = records->written();
            standings.record_errors = records->errors();
          }
          if (const std::string why = observer->StopReason(); !why.empty()) {
            // Only the first reason is kept; the pool's stop condition below reads the same
            // string.
            if (standings.stopped.empty()) standings.stopped = why;
          }
        }
      },
      [&] { return sprt.decided() || !standings.stopped.empty(); });
  // The records as the pool keeps them (without their moves unless
  // pool.keep_moves), the abandoned ones, which `done` did not see, among them.
  for (size_t k = 0; k < played.size(); ++k) {
    standings.games[to_play[k]] = played[k];
    counted[to_play[k]] = true;
  }
  // Drops the tasks that never got a record, moving tasks and games in step so that tasks[i] still
  // belongs to games[i]. This has to wait until PlayGames has returned, because its callbacks use
  // the old indices.
  std::vector<GameTask> kept_tasks;
  std::vector<GameRecord> kept_games;
  for (size_t i = 0; i < standings.tasks.size(); ++i) {
    if (!counted[i]) continue;
    kept_tasks.push_back(std::move(standings.tasks[i]));
    kept_games.push_back(std::move(standings.games[i]));
  }
  standings.tasks = std::move(kept_tasks);
  standings.games = std::move(kept_games);
  if (options.pool.interrupted && options.pool.interrupted()) {
    standings.interrupted = true;
    // An earlier reason to stop outranks the interruption, which the flag records anyway.
    if (standings.stopped.empty()) standings.stopped = "interrupted";
  }
  // The SPRT state and the time are set before the observers get their final call, so Finished
  // sees complete standings.
  standings.sprt = sprt.state();
  standings.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (MatchObserver* observer : all) observer->Finished(standings);
  return standings;
}

}  // namespace host
