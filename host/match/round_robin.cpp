/*
 * Plays each pairing of a field of players with colours swapped and tabulates the results.
 * ScheduleRoundRobin lays out the tasks, and RunRoundRobin gives them to PlayGames with two
 * callbacks: one scores, records and reports a game, the other says whether to stop. They share
 * the Standings, whose `stopped` text is both the reason shown and the stop signal. A task's index
 * ties everything together: it numbers the files and finds the two games of a pair, so the
 * schedule's order must be kept.
 */
#include "host/match/round_robin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>

#include "host/external/external_player.h"
#include "host/match/records.h"

namespace host {

namespace {

std::string Points(double points) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", points);
  return text;
}

std::string Padded(const std::string& text, size_t width, bool right) {
  // Text that is too long is returned whole, not cut; the subtraction below would wrap around for
  // it.
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

// Feeds the SPRT with each pair of a two-player match as its second game
// ends (the pair's games are tasks 2k and 2k+1) and holds the state from
// the moment it decided.
class SprtWatch {
 public:
  // Without exactly two players the settings are dropped, which turns the whole watch off. The
  // slots are rounded up: 5 tasks need 3.
  SprtWatch(const std::optional<SprtSettings>& settings, const std::vector<PlayerEntry>& players,
            size_t tasks)
      : settings_(players.size() == 2 ? settings : std::nullopt),
        first_(players.empty() ? "" : players[0].label),
        pending_((tasks + 1) / 2) {}

  void GameOver(size_t index, const GameRecord& record) {
    // Once decided, later games no longer change the state. An unplayed game is not counted, so
    // its pair never completes.
    if (!settings_ || decided() || !record.unplayed.empty()) return;
    const int own = record.black == first_ ? record.BlackScore() : record.WhiteScore();
    // Games can end in any order, so the slot comes from the index: tasks 6 and 7 share slot 3.
    Pending& pair = pending_[index / 2];
    pair.points += own > 32 ? 1.0 : own < 32 ? 0.0 : 0.5;
    if (++pair.games < 2) return;
    pentanomial_.Add(pair.points);
    state_ = EvaluateSprt(*settings_, pentanomial_);
  }
  bool decided() const { return state_ && state_->decision != SprtDecision::kContinue; }
  std::optional<SprtState> state() const {
    // Before the first complete pair the test is evaluated on empty counts, so that a match with
    // SPRT settings still has a state to report.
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
  // One slot for each pair of games, with points from the first player's side: a win and a draw
  // make 1.5.
  std::vector<Pending> pending_;
  Pentanomial pentanomial_;
  std::optional<SprtState> state_;
};

// A label that is not found gives 0, the first player, so callers must pass labels taken from this
// list.
size_t PlayerIndex(const std::vector<PlayerEntry>& players, const std::string& label) {
  for (size_t i = 0; i < players.size(); ++i) {
    if (players[i].label == label) return i;
  }
  return 0;
}

// The game's files, "007-Black-White.*", numbered in task order.
bool WriteRecordFiles(const std::string& dir, size_t index, const GameTask& task,
                      const GameRecord& record, std::string* error) {
  char number[16];
  // Padded to three digits but free to grow: index 0 gives "001", index 999 gives "1000".
  // IsGameRecordName recognises both.
  std::snprintf(number, sizeof number, "%03zu", index + 1);
  const std::string stem =
      std::string(number) + "-" + FileSafe(task.black.label) + "-" + FileSafe(task.white.label);
  return WriteGameFiles(dir, stem, record, error);
}

// "game 3 (Kite-Otter)"
std::string GameName(size_t index, const GameRecord& record) {
  return "game " + std::to_string(index + 1) + " (" + record.black + "-" + record.white + ")";
}

// "[ 3/20] Kite +2 =0 -1 Otter; last Otter-Kite 40-24": the running score of
// a two-player match, and the game just ended.
std::string ProgressLine(const Standings& standings, size_t finished, const GameTask& task,
                         const GameRecord& record) {
  const std::vector<PlayerEntry>& players = standings.players;
  const size_t total = standings.tasks.size();
  const size_t width = std::to_string(total).size();
  std::string line = "[";
  line += Padded(std::to_string(finished), width, true) + "/" + std::to_string(total) + "] ";
  if (players.size() == 2) {
    // Row 0, column 1 is the first player's score against the second, whatever the colours were.
    const Score& a = standings.pairs[0][1];
    line += players[0].label + " +" + std::to_string(a.wins) + " =" + std::to_string(a.draws) +
            " -" + std::to_string(a.losses) + " " + players[1].label;
  }
  line += (players.size() == 2 ? "; last " : "last ") + task.black.label + "-" + task.white.label +
          " " + std::to_string(record.BlackScore()) + "-" + std::to_string(record.WhiteScore());
  if (record.forfeit) line += " (forfeit)";
  return line;
}

}  // namespace

void Score::Add(int own_discs, int other_discs) {
  if (own_discs > other_discs) {
    ++wins;
  } else if (own_discs < other_discs) {
    ++losses;
  } else {
    ++draws;
  }
  discs_for += own_discs;
  discs_against += other_discs;
}

Score& Score::operator+=(const Score& other) {
  wins += other.wins;
  draws += other.draws;
  losses += other.losses;
  discs_for += other.discs_for;
  discs_against += other.discs_against;
  return *this;
}

// Each game is entered twice, once from either side. A 40-24 win for black adds a win to
// [black][white] and a 24-40 loss to [white][black].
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
  // The player's own cell stays empty, as nobody is scheduled against themselves, so the whole row
  // can be summed.
  for (const Score& score : pairs[player]) total += score;
  return total;
}

void Progress::Update(const std::string& line, size_t done, size_t total) {
  // Output that is not a terminal gets about twenty lines: with 60 games every third is printed,
  // with 7 games each one. The last is printed even when it is no multiple of the step.
  const size_t step = std::max<size_t>(1, total / 20);
  if (!terminal_ && done != total && done % step != 0) return;
  if (terminal_) {
    out_ << '\r' << line;
    // "\r" only moves the cursor back, so spaces must cover what remains of a longer line before.
    if (line.size() < shown_) out_ << std::string(shown_ - line.size(), ' ');
    shown_ = line.size();
  } else {
    out_ << line << '\n';
  }
  out_.flush();
}

void Progress::Finish() {
  // The progress line on a terminal has no line end yet. Resetting the length below keeps a second
  // call from adding another.
  if (terminal_ && shown_) out_ << '\n';
  shown_ = 0;
  out_.flush();
}

std::vector<PlayerEntry> PlayersFromPaths(const std::vector<std::string>& paths) {
  std::vector<PlayerEntry> players;
  for (const std::string& path : paths) {
    const std::string stem =
        IsExternalPlayer(path) ? ExternalLabel(path) : std::filesystem::path(path).stem().string();
    std::string label = stem;
    // The suffix is put on the stem and not on the last try, so three equal names give "kite",
    // "kite#2" and "kite#3". Labels must differ because results are assigned to players by label.
    for (int n = 2; std::any_of(players.begin(), players.end(),
                                [&](const PlayerEntry& p) { return p.label == label; });
         ++n) {
      label = stem + "#" + std::to_string(n);
    }
    players.push_back({path, label});
  }
  return players;
}

std::vector<GameTask> ScheduleRoundRobin(const std::vector<PlayerEntry>& players,
                                         const RoundRobinOptions& options) {
  std::vector<GameTask> tasks;
  // An odd number is rounded down to whole pairs: 5 games per pairing become 4.
  const int pairs_of_games = options.games_per_pairing / 2;
  // The test for empty openings also protects the modulo below from dividing by zero.
  for (int k = 0; k < pairs_of_games && !options.openings.empty(); ++k) {
    // Openings are used again in turn when they run out: with 3 of them, k = 4 takes the one at
    // index 1.
    const Line& opening = options.openings[static_cast<size_t>(k) % options.openings.size()];
    // All pairings play one opening before the next begins, so a run cut short leaves them with
    // similar numbers of games.
    for (size_t i = 0; i < players.size(); ++i) {
      for (size_t j = i + 1; j < players.size(); ++j) {
        // The two games must stay neighbours, at an even index and the one after it: SprtWatch and
        // ReportPairing pair them by position.
        tasks.push_back({players[i], players[j], opening});
        tasks.push_back({players[j], players[i], opening});
      }
    }
  }
  return tasks;
}

Standings RunRoundRobin(const std::vector<PlayerEntry>& players, const RoundRobinOptions& options,
                        Progress* progress) {
  const auto start = std::chrono::steady_clock::now();
  Standings standings;
  standings.players = players;
  standings.pairs.assign(players.size(), std::vector<Score>(players.size()));
  standings.tasks = ScheduleRoundRobin(players, options);
  if (!options.records_dir.empty()) {
    std::string error;
    // Checked before any game is played. On failure the standings carry the error but neither
    // tasks nor games.
    if (!PrepareRecordFolder(options.records_dir, &error)) {
      standings.record_errors.push_back(error);
      standings.stopped = error;
      standings.tasks.clear();
      return standings;
    }
  }
  size_t finished = 0;
  SprtWatch sprt(options.sprt, players, standings.tasks.size());
  // The list of games is assigned only when PlayGames returns, so the callback must work from
  // `record`. It changes the standings, the watch and the counter without a lock and therefore
  // needs its calls to come one at a time.
  standings.games = PlayGames(
      standings.tasks, options.pool,
      [&](size_t index, const GameRecord& record) {
        const GameTask& task = standings.tasks[index];
        if (!record.unplayed.empty()) {
          // The first reason is kept; later ones do not replace it.
          if (standings.stopped.empty()) {
            standings.stopped = GameName(index, record) + " was not played: " + record.unplayed;
          }
          return;
        }
        sprt.GameOver(index, record);
        // Has to come before the progress line, which shows the score with this game included.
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
            // Setting the reason also ends the match, through the stop callback below.
            if (standings.stopped.empty()) standings.stopped = "a record could not be written";
          }
        }
        if (progress) {
          progress->Update(ProgressLine(standings, finished, task, record), finished,
                           standings.tasks.size());
        }
      },
      [&] { return sprt.decided() || !standings.stopped.empty(); });
  // PlayGames may return fewer games than were scheduled; cutting the tasks keeps both lists
  // matched index by index.
  standings.tasks.resize(standings.games.size());
  // The function may be unset, so it is tested before the call. An earlier stop reason stays in
  // the text, but the flag is set all the same.
  if (options.pool.interrupted && options.pool.interrupted()) {
    standings.interrupted = true;
    if (standings.stopped.empty()) standings.stopped = "interrupted";
  }
  standings.sprt = sprt.state();
  if (progress) progress->Finish();
  standings.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return standings;
}

std::string FormatCrosstable(const Standings& standings) {
  const size_t n = standings.players.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  // Equal points are separated by disc difference, where 100-60 ranks above 90-60. Players equal
  // in both keep the order they were entered in.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Score ta = standings.Total(a);
    const Score tb = standings.Total(b);
    if (ta.points() != tb.points()) return ta.points() > tb.points();
    return ta.discs_for - ta.discs_against > tb.discs_for - tb.discs_against;
  });
  // Six is the length of the "Engine" heading, the least this column can be.
  size_t name_width = 6;
  for (const PlayerEntry& p : standings.players) name_width = std::max(name_width, p.label.size());
  size_t cell = 5;
  for (const PlayerEntry& p : standings.players) cell = std::max(cell, p.label.size());
  cell += 2;

  std::string text = " #  " + Padded("Engine", name_width, false);
  // Columns follow the ranking as the rows do, so each player's own cell falls on the diagonal.
  for (size_t column : order) text += Padded(standings.players[column].label, cell, true);
  text += "   Points  Games  W-D-L       Discs\n";
  for (size_t rank = 0; rank < n; ++rank) {
    const size_t row = order[rank];
    text += Padded(std::to_string(rank + 1), 2, true) + "  " +
            Padded(standings.players[row].label, name_width, false);
    for (size_t column : order) {
      const Score& score = standings.pairs[row][column];
      // A dot marks the player's own cell or a pairing without games, to tell them from a real
      // score of 0.0.
      text +=
          Padded(row == column || score.games() == 0 ? "." : Points(score.points()), cell, true);
    }
    const Score total = standings.Total(row);
    const std::string wdl = std::to_string(total.wins) + "-" + std::to_string(total.draws) + "-" +
                            std::to_string(total.losses);
    text += "   " + Padded(Points(total.points()), 6, true) + "  " +
            Padded(std::to_string(total.games()), 5, true) + "  " + Padded(wdl, 10, false) + "  " +
            std::to_string(total.discs_for) + "-" + std::to_string(total.discs_against) + "\n";
  }
  return text;
}

std::string FormatForfeits(const Standings& standings) {
  std::string text;
  // The index is the task's, so the number shown is the one in the game's file name.
  for (size_t i = 0; i < standings.games.size(); ++i) {
    const GameRecord& record = standings.games[i];
    if (!record.forfeit || !record.unplayed.empty()) continue;
    const std::string& loser =
        record.forfeit->loser == game::Colour::Black ? record.black : record.white;
    text += GameName(i, record) + ": " + loser + " " + record.forfeit->reason + "\n";
  }
  return text;
}

std::string FormatUnplayed(const Standings& standings) {
  std::string text;
  for (size_t i = 0; i < standings.games.size(); ++i) {
    const GameRecord& record = standings.games[i];
    // Games marked kAbandoned are left out; the other reasons are listed.
    if (record.unplayed.empty() || record.unplayed == kAbandoned) continue;
    text += GameName(i, record) + ": " + record.unplayed + "\n";
  }
  return text;
}

}  // namespace host
