#include "host/match/round_robin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "host/match/records.h"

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

// The game's files, "007-Black-White.*", numbered in task order.
bool WriteRecordFiles(const std::string& dir, size_t index, const GameTask& task,
                      const GameRecord& record, std::string* error) {
  char number[16];
  std::snprintf(number, sizeof number, "%03zu", index + 1);
  const std::string stem =
      std::string(number) + "-" + FileSafe(task.black.label) + "-" + FileSafe(task.white.label);
  return WriteGameFiles(dir, stem, record, error);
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

Score Standings::Total(size_t player) const {
  Score total;
  for (const Score& score : pairs[player]) total += score;
  return total;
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
                        const GameScored& on_scored) {
  const auto start = std::chrono::steady_clock::now();
  Standings standings;
  standings.players = players;
  standings.pairs.assign(players.size(), std::vector<Score>(players.size()));
  standings.tasks = ScheduleRoundRobin(players, options);
  if (!options.records_dir.empty()) {
    std::string error;
    if (!PrepareRecordFolder(options.records_dir, &error)) {
      standings.record_errors.push_back(error);
      standings.stopped = error;
      standings.tasks.clear();
      return standings;
    }
  }
  size_t finished = 0;
  SprtWatch sprt(options.sprt, players, standings.tasks.size());
  standings.games = PlayGames(
      standings.tasks, options.pool,
      [&](size_t index, const GameRecord& record) {
        const GameTask& task = standings.tasks[index];
        if (!record.unplayed.empty()) {
          if (standings.stopped.empty()) {
            standings.stopped = GameName(index, record) + " was not played: " + record.unplayed;
          }
          return;
        }
        sprt.GameOver(index, record);
        ScoreGame(task, record, &standings);
        ++finished;
        // After a failed write no more are tried: the games still running
        // count, but the folder would only hold some of them.
        if (!options.records_dir.empty() && standings.record_errors.empty()) {
          std::string error;
          if (WriteRecordFiles(options.records_dir, index, task, record, &error)) {
            ++standings.games_recorded;
          } else {
            standings.record_errors.push_back(error);
            if (standings.stopped.empty()) standings.stopped = "a record could not be written";
          }
        }
        if (on_scored) on_scored(standings, finished, index, record);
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
  return standings;
}

}  // namespace host
