/*
 * Turns the game records of one pairing into statistics and lines of text. ReportPairing walks the
 * records twice, first for single games and then for neighbouring games with swapped colours, and
 * passes the counts to the estimators. The formatting functions only render what was computed.
 */
#include "host/match/match_stats.h"

#include <cmath>
#include <cstdio>

namespace host {

namespace {

// "+35", "-inf"; "n/a" without games.
std::string Signed(std::optional<double> value) {
  if (!value) return "n/a";
  if (std::isinf(*value)) return *value > 0 ? "+inf" : "-inf";
  char text[32];
  // Adding 0.0 turns a negative zero into a positive one, so -0.3 prints as "+0" and not "-0".
  std::snprintf(text, sizeof text, "%+.0f", std::round(*value) + 0.0);
  return text;
}

std::string Wdl(const Score& s) {
  char text[48];
  std::snprintf(text, sizeof text, "+%d =%d -%d", s.wins, s.draws, s.losses);
  return text;
}

}  // namespace

std::string FormatElo(const EloEstimate& e) {
  if (e.elo && !e.no_interval.empty())
    return Signed(e.elo) + " (no interval: " + e.no_interval + ")";
  return Signed(e.elo) + " (95% interval " + Signed(e.low) + " .. " + Signed(e.high) + ")";
}

std::optional<double> LikelihoodOfSuperiority(int wins, int losses) {
  if (wins + losses == 0) return std::nullopt;
  // Draws do not enter. With 7 wins and 3 losses: 4 / sqrt(20) = 0.894, whose erf is about 0.794,
  // giving about 0.897.
  return 0.5 + 0.5 * std::erf((wins - losses) / std::sqrt(2.0 * (wins + losses)));
}

EloEstimate EstimatePairElo(const Pentanomial& pentanomial) {
  EloEstimate estimate;
  const int n = pentanomial.pairs();
  if (n == 0) return estimate;
  // The sample size passed on is the number of pairs, not of games, because the variance is taken
  // over pair results.
  const auto [mean, variance] = PairMoments(pentanomial, false);
  estimate.score = mean;
  estimate.elo = EloOrInfinity(mean);
  SetInterval(estimate, n, variance, "pair");
  return estimate;
}

PairingReport ReportPairing(const std::vector<GameRecord>& games, const std::string& a) {
  PairingReport report;
  auto a_points = [&](const GameRecord& game) {
    const int own = game.black == a ? game.BlackScore() : game.WhiteScore();
    return own > 32 ? 1.0 : own < 32 ? 0.0 : 0.5;
  };
  for (const GameRecord& game : games) {
    if (!game.unplayed.empty()) continue;
    const bool black = game.black == a;
    const int own = black ? game.BlackScore() : game.WhiteScore();
    // The two scores are taken to add up to 64, so more than 32 is a win.
    report.score.Add(own, 64 - own);
    (black ? report.as_black : report.as_white).Add(own, 64 - own);
  }
  // Writing i + 1 < size keeps an empty list from wrapping below zero and leaves out an odd last
  // game. Pairs are found by place alone: 0 and 1, 2 and 3.
  for (size_t i = 0; i + 1 < games.size(); i += 2) {
    if ((games[i].black == a) == (games[i + 1].black == a)) continue;  // not a swapped pair
    // One unplayed game drops the pair, while its played partner still counts in the score above.
    if (!games[i].unplayed.empty() || !games[i + 1].unplayed.empty()) continue;
    report.pentanomial.Add(a_points(games[i]) + a_points(games[i + 1]));
  }
  const Score& s = report.score;
  if (s.games() > 0) {
    report.score_fraction = s.points() / s.games();
    report.draw_ratio = static_cast<double>(s.draws) / s.games();
  }
  report.los = LikelihoodOfSuperiority(s.wins, s.losses);
  report.elo = EstimateElo(s.wins, s.draws, s.losses);
  report.pair_elo = EstimatePairElo(report.pentanomial);
  return report;
}

std::string FormatPairingReport(const PairingReport& r, const std::string& a) {
  char line[160];
  std::string text;
  std::snprintf(line, sizeof line, "score: %.1f%% (%.1f of %d), draws %.1f%%",
                100.0 * r.score_fraction, r.score.points(), r.score.games(), 100.0 * r.draw_ratio);
  text += line + std::string("\n");
  if (r.los) {
    std::snprintf(line, sizeof line, "LOS: %.1f%%\n", 100.0 * *r.los);
  } else {
    std::snprintf(line, sizeof line, "LOS: none (no decisive game)\n");
  }
  text += line;
  text +=
      "by colour: " + a + " as black " + Wdl(r.as_black) + ", as white " + Wdl(r.as_white) + "\n";
  // The index is twice the pair's points, so c[3] counts the pairs worth 1.5.
  const auto& c = r.pentanomial.counts;
  std::snprintf(line, sizeof line,
                "pairs: %d (pentanomial 0:%d 1/2:%d 1:%d 3/2:%d 2:%d, %s's points per pair)\n",
                r.pentanomial.pairs(), c[0], c[1], c[2], c[3], c[4], a.c_str());
  text += line;
  if (r.pentanomial.pairs() > 0) text += "Elo from pairs: " + FormatElo(r.pair_elo) + "\n";
  return text;
}

}  // namespace host
