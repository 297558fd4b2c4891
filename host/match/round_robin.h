#pragma once
// Matches and tournaments: every pair of players plays each opening twice,
// once with each colour; games run in parallel processes.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/match/game_pool.h"
#include "host/match/sprt.h"

namespace host {

// One player's results against another (or against the field).
struct Score {
  int wins = 0;
  int draws = 0;
  int losses = 0;
  int discs_for = 0;
  int discs_against = 0;

  int games() const { return wins + draws + losses; }
  double points() const { return wins + 0.5 * draws; }
  void Add(int own_discs, int other_discs);
  Score& operator+=(const Score& other);
};

struct RoundRobinOptions {
  int games_per_pairing = 20;  // even: each opening with both colours
  PoolOptions pool;
  std::vector<Line> openings;  // used in order, from the first again when they run out
  std::string records_dir;     // empty: no files
  // Two players only: stop starting games once the test decides.
  std::optional<SprtSettings> sprt;
};

struct Standings {
  std::vector<PlayerEntry> players;
  std::vector<std::vector<Score>> pairs;  // pairs[i][j]: player i against player j
  std::vector<GameTask> tasks;
  std::vector<GameRecord> games;           // in task order
  std::vector<std::string> record_errors;  // files that could not be written
  // With options.sprt: the test when it decided (or after the last pair).
  std::optional<SprtState> sprt;
  double seconds = 0.0;

  Score Total(size_t player) const;
};

// Counts one finished game for both of its players.
void ScoreGame(const GameTask& task, const GameRecord& record, Standings* standings);

// Shows one line of progress: rewritten in place on a terminal; otherwise
// (a log) a line for about every twentieth of the work and one at the end.
class Progress {
 public:
  Progress(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
  void Update(const std::string& line, size_t done, size_t total);
  void Finish();  // ends the line on a terminal

 private:
  std::ostream& out_;
  bool terminal_;
  size_t shown_ = 0;
};

// Labels from the file stems, "#2", "#3" added to repeats.
std::vector<PlayerEntry> PlayersFromPaths(const std::vector<std::string>& paths);

// The games of a round robin in playing order: opening by opening, every
// pairing with both colours.
std::vector<GameTask> ScheduleRoundRobin(const std::vector<PlayerEntry>& players,
                                         const RoundRobinOptions& options);

Standings RunRoundRobin(const std::vector<PlayerEntry>& players, const RoundRobinOptions& options,
                        Progress* progress);

// The crosstable, best first: points against each opponent, totals, discs.
std::string FormatCrosstable(const Standings& standings);

// The forfeits, one line each; empty when there were none.
std::string FormatForfeits(const Standings& standings);

}  // namespace host
