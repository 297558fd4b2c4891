#include "host/match/round_robin.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/match/jobs.h"
#include "host/match/records.h"
#include "host/match/records_writer.h"

namespace host {

namespace {

// Feeds the SPRT with each pair of a two-player match as its second game
// ends (the pair's games are tasks 2k and 2k+1) and holds the state from
// the moment it decided.
class SprtWatch {
 public:
  SprtWatch(const std::optional<SprtSettings>& settings, const std::vector<PlayerSpec>& players,
            size_t tasks)
      : settings_(players.size() == 2 ? settings : std::nullopt),
        first_(players.empty() ? "" : players[0].label),
        pending_((tasks + 1) / 2) {}

  void GameOver(size_t index, const GameRecord& record) {
    if (!settings_ || decided() || !record.unplayed.empty()) return;
    const int own = record.black == first_ ? record.BlackScore() : record.WhiteScore();
    Pending& pair = pending_[index / 2];
    pair.points += own > 32 ? 1.0 : own < 32 ? 0.0 : 0.5;
    if (++pair.games < 2) return;
    pentanomial_.Add(pair.points);
    state_ = EvaluateSprt(*settings_, pentanomial_);
  }
  bool decided() const { return state_ && state_->decision != SprtDecision::kContinue; }
  std::optional<SprtState> state() const {
    if (settings_ && !state_) return EvaluateSprt(*settings_, pentanomial_);
    return state_;
  }

 private:
  struct Pending {
    int games = 0;
    double points = 0.0;
  };
  std::optional<SprtSettings> settings_;
  std::string first_;
  std::vector<Pending> pending_;
  Pentanomial pentanomial_;
  std::optional<SprtState> state_;
};

size_t PlayerIndex(const std::vector<PlayerSpec>& players, const std::string& label) {
  for (size_t i = 0; i < players.size(); ++i) {
    if (players[i].label == label) return i;
  }
  return 0;
}

}  // namespace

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

std::string GameName(size_t index, const GameRecord& record) {
  return "game " + std::to_string(index + 1) + " (" + record.black + "-" + record.white + ")";
}

std::vector<GameTask> ScheduleRoundRobin(const std::vector<PlayerSpec>& players,
                                         const RoundRobinOptions& options) {
  std::vector<GameTask> tasks;
  const int pairs_of_games = options.games_per_pairing / 2;
  for (int k = 0; k < pairs_of_games && !options.openings.empty(); ++k) {
    const Line& opening = options.openings[static_cast<size_t>(k) % options.openings.size()];
    for (size_t i = 0; i < players.size(); ++i) {
      for (size_t j = i + 1; j < players.size(); ++j) {
        tasks.push_back({players[i], players[j], opening});
        tasks.push_back({players[j], players[i], opening});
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
  standings.pairs.assign(players.size(), std::vector<Score>(players.size()));
  standings.tasks = ScheduleRoundRobin(players, options);
  std::shared_ptr<RecordFolderClaim> claim = options.records_claim;
  if (!options.records_dir.empty() && !claim) {
    std::string error;
    claim = RecordFolderClaim::Claim(options.records_dir, MatchName(Labels(players)), &error);
    if (!claim) {
      standings.record_errors.push_back(error);
      standings.stopped = error;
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
  PoolOptions pool = options.pool;
  pool.jobs =
      LimitJobs(pool.jobs, standings.tasks.size(), std::thread::hardware_concurrency()).jobs;
  pool.on_start = [&](size_t index) {
    for (MatchObserver* observer : all) observer->GameStarted(standings, index);
  };
  if (std::any_of(all.begin(), all.end(), [](const MatchObserver* o) { return o->WantsMoves(); })) {
    pool.on_move = [&](size_t index, const MoveRecord& move, const game::Position& after) {
      for (MatchObserver* observer : all) observer->Moved(index, move, after);
    };
  }
  size_t finished = 0;
  SprtWatch sprt(options.sprt, players, standings.tasks.size());
  standings.games = PlayGames(
      standings.tasks, pool,
      [&](size_t index, const GameRecord& record) {
        if (!record.unplayed.empty()) {
          if (options.stop_when_unplayed && standings.stopped.empty()) {
            standings.stopped = GameName(index, record) + " was not played: " + record.unplayed;
          }
        } else {
          sprt.GameOver(index, record);
          ScoreGame(standings.tasks[index], record, &standings);
          ++finished;
        }
        for (MatchObserver* observer : all) {
          observer->GameEnded(standings, finished, index, record);
          if (observer == records.get()) {
            standings.games_recorded = records->written();
            standings.record_errors = records->errors();
          }
          if (const std::string why = observer->StopReason(); !why.empty()) {
            if (standings.stopped.empty()) standings.stopped = why;
          }
        }
      },
      [&] { return sprt.decided() || !standings.stopped.empty(); });
  standings.tasks.resize(standings.games.size());
  if (options.pool.interrupted && options.pool.interrupted()) {
    standings.interrupted = true;
    if (standings.stopped.empty()) standings.stopped = "interrupted";
  }
  standings.sprt = sprt.state();
  standings.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (MatchObserver* observer : all) observer->Finished(standings);
  return standings;
}

}  // namespace host
