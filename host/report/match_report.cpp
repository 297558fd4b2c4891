/*
 * Puts together the text printed before and after a match or tournament. The headings come from
 * the players and their descriptions, the results from the Standings. A match reads its score from
 * the first pair of the table, while a tournament prints the crosstable and then gathers each
 * pairing's games again to work out its statistics. Both end with the forfeits, if there are any,
 * and the finer figures come from the pairing report's functions.
 */
#include "host/report/match_report.h"

#include <cstdio>

#include "host/match/elo.h"
#include "host/match/match_stats.h"
#include "host/report/crosstable.h"
#include "host/report/forfeits.h"
#include "host/report/pairing_report.h"

namespace host {

namespace {

// A pairing stopped (Ctrl-C, Stop) before any of its games ended.
constexpr const char* kNoGamesPlayed = "no games were played";

// "forfeits:" and a line each; empty without forfeits.
std::string ForfeitSection(const Standings& standings) {
  const std::string forfeits = FormatForfeits(standings);
  // The title is added only when there are lines to go under it.
  return forfeits.empty() ? "" : "forfeits:\n" + forfeits;
}

// Every pairing's report, the first-named engine's side.
std::string PairingSummaries(const Standings& standings) {
  std::string text;
  const std::vector<PlayerSpec>& players = standings.players;
  for (size_t i = 0; i < players.size(); ++i) {
    // Each pair is taken once, with the earlier player first. Four players give 6 pairings; in a
    // gauntlet only i == 0 passes the test, which leaves 3: the first player against each of the
    // others.
    for (size_t j = i + 1; j < players.size() && (i == 0 || !standings.gauntlet); ++j) {
      std::vector<GameRecord> games;
      for (const GameRecord& game : standings.games) {
        // Games are matched by label, with either colour, so two players sharing a label would
        // have their games mixed up. Labels must be unique here.
        const bool ij = game.black == players[i].label && game.white == players[j].label;
        const bool ji = game.black == players[j].label && game.white == players[i].label;
        if (ij || ji) games.push_back(game);
      }
      // The statistics are counted from the side of players[i], which is why the lines below name
      // that player first.
      const PairingStats stats = ComputePairingStats(games, players[i].label);
      if (stats.score.games() == 0) {
        text += "\n" + players[i].label + " vs " + players[j].label + ": " + kNoGamesPlayed + "\n";
        continue;
      }
      text += "\n" + players[i].label + " vs " + players[j].label + ": " +
              std::to_string(stats.score.wins) + "-" + std::to_string(stats.score.draws) + "-" +
              std::to_string(stats.score.losses) + ", Elo " + FormatElo(stats.elo) + "\n";
      text += FormatPairingStats(stats, players[i].label);
    }
  }
  return text;
}

}  // namespace

std::string FormatMatchHeading(const std::vector<PlayerSpec>& players,
                               const std::vector<std::string>& descriptions, int games,
                               const std::string& jobs) {
  // Reads the first two players and descriptions without checking, so the caller must pass at
  // least two of each.
  return "match: " + players[0].label + " (" + descriptions[0] + ") vs " + players[1].label + " (" +
         descriptions[1] + "), " + std::to_string(games) + " games, " + jobs + "\n";
}

std::string FormatTournamentHeading(const std::vector<PlayerSpec>& players,
                                    const std::vector<std::string>& descriptions,
                                    int games_per_pairing, size_t games, const std::string& jobs,
                                    bool gauntlet) {
  std::string text =
      std::string(gauntlet ? "gauntlet: " + players[0].label + " against " +
                                 std::to_string(players.size() - 1) + " engines, "
                           : "tournament: " + std::to_string(players.size()) + " engines, ") +
      std::to_string(games_per_pairing) + " games a pairing, " + std::to_string(games) +
      " games, " + jobs + "\n";
  // The descriptions run parallel to the players: descriptions[i] belongs to players[i], and there
  // must be one for each.
  for (size_t i = 0; i < players.size(); ++i) {
    text += "  " + players[i].label + " = " + descriptions[i] + "\n";
  }
  return text;
}

std::string FormatMatchResult(const Standings& standings, const std::optional<SprtSettings>& sprt) {
  const std::string& a = standings.players[0].label;
  const std::string& b = standings.players[1].label;
  // Row 0, column 1 is the score as the first player sees it: wins are a's wins, and discs_for are
  // a's discs.
  const Score& score = standings.pairs[0][1];
  // Stopped before its first game: no score, no statistics.
  if (score.games() == 0) {
    std::string text = a + " vs " + b + ": " + kNoGamesPlayed + "\n";
    // The line needs both the settings and the test's state; with either one absent it is left
    // out.
    if (standings.sprt && sprt) text += FormatSprt(*sprt, *standings.sprt) + "\n";
    return text;
  }
  char percent[32];
  // 14 points from 20 games print as "70.0%". The doubled percent sign in the format yields a
  // single one.
  std::snprintf(percent, sizeof percent, "%.1f%%",
                score.games() ? 100.0 * score.points() / score.games() : 0.0);
  std::string text = a + " vs " + b + ": +" + std::to_string(score.wins) + " =" +
                     std::to_string(score.draws) + " -" + std::to_string(score.losses) + " (" +
                     percent + " for " + a + ")\n";
  text += "discs: " + a + " " + std::to_string(score.discs_for) + ", " + b + " " +
          std::to_string(score.discs_against) + "\n";
  text += "Elo difference: " + FormatElo(EstimateElo(score.wins, score.draws, score.losses)) + "\n";
  // The name a is given twice: first to choose whose side is counted, then to label the lines.
  text += FormatPairingStats(ComputePairingStats(standings.games, a), a);
  if (standings.sprt && sprt) text += FormatSprt(*sprt, *standings.sprt) + "\n";
  return text + ForfeitSection(standings);
}

std::string FormatTournamentResult(const Standings& standings, int games_per_pairing) {
  // The empty first line sets the table apart from whatever was printed before it.
  std::string text = "\n";
  text += FormatCrosstable(standings);
  // The number is the planned count of games for a pairing, so in a tournament stopped early a
  // cell may rest on fewer.
  text += "(each cell: points of the row's engine against the column's, out of " +
          std::to_string(games_per_pairing) + ")\n";
  text += PairingSummaries(standings);
  return text + ForfeitSection(standings);
}

std::string FormatDuration(double seconds) {
  char text[32];
  // Fractions are dropped, not rounded, once minutes are shown: 245.9 becomes 245 and prints as
  // "4m 05s". Minutes are not carried into hours, so 3725 gives "62m 05s".
  const int whole = static_cast<int>(seconds);
  if (whole >= 60) {
    std::snprintf(text, sizeof text, "%dm %02ds", whole / 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%.1fs", seconds);
  }
  return text;
}

}  // namespace host
