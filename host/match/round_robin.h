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
  std::string records_dir;     // empty: no files; see PrepareRecordFolder
  // Two players only: stop starting games once the test decides.
  std::optional<SprtSettings> sprt;
};

struct Standings {
  std::vector<PlayerEntry> players;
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

// Plays the schedule.  The records folder is prepared first: when it cannot
// be used no game is played (record_errors and `stopped` say why).  A record
// that cannot be written, or a game whose player could not be started, stops
// the match: no further game starts, and the games running finish and count.
Standings RunRoundRobin(const std::vector<PlayerEntry>& players, const RoundRobinOptions& options,
                        Progress* progress);

// The crosstable, best first: points against each opponent, totals, discs.
std::string FormatCrosstable(const Standings& standings);

// The forfeits, one line each; empty when there were none.
std::string FormatForfeits(const Standings& standings);

// The games not played for a reason other than Ctrl-C, one line each:
// "game 3 (Kite-Otter): Kite could not be started: ...".
std::string FormatUnplayed(const Standings& standings);

}  // namespace host
