/*
 * Turns the games of one pairing into its figures. One pass tallies the single games, a second
 * takes the list two by two for the colour-swapped pairs, and the estimates are then computed from
 * those two tallies.
 */
#include "host/match/match_stats.h"

#include <cmath>

namespace host {

std::optional<double> LikelihoodOfSuperiority(int wins, int losses) {
  // Without a decisive game the division below would be 0/0. With 10 wins and 6 losses it is 4 /
  // sqrt(32) = 0.707, whose erf is about 0.683, giving 0.84.
  if (wins + losses == 0) return std::nullopt;
  return 0.5 + 0.5 * std::erf((wins - losses) / std::sqrt(2.0 * (wins + losses)));
}

EloEstimate EstimatePairElo(const Pentanomial& pentanomial) {
  EloEstimate estimate;
  const int n = pentanomial.pairs();
  if (n == 0) return estimate;
  const auto [mean, variance] = PairMoments(pentanomial, false);
  estimate.score = mean;
  estimate.elo = EloOrInfinity(mean);
  SetInterval(estimate, n, variance, "pair");
  return estimate;
}

PairingStats ComputePairingStats(const std::vector<GameRecord>& games, const std::string& a) {
  PairingStats stats;
  auto a_points = [&](const GameRecord& game) {
    const int own = game.black == a ? game.BlackScore() : game.WhiteScore();
    return own > 32 ? 1.0 : own < 32 ? 0.0 : 0.5;
  };
  for (const GameRecord& game : games) {
    if (!game.unplayed.empty()) continue;
    const bool black = game.black == a;
    const int own = black ? game.BlackScore() : game.WhiteScore();
    stats.score.Add(own, 64 - own);
    (black ? stats.as_black : stats.as_white).Add(own, 64 - own);
  }
  // Pairs are found by position, so an unplayed game must keep its place in the list. Writing `i +
  // 1` keeps an empty list from wrapping round and leaves out an odd last game.
  for (size_t i = 0; i + 1 < games.size(); i += 2) {
    if ((games[i].black == a) == (games[i + 1].black == a)) continue;  // not a swapped pair
    if (!games[i].unplayed.empty() || !games[i + 1].unplayed.empty()) continue;
    stats.pentanomial.Add(a_points(games[i]) + a_points(games[i + 1]));
  }
  const Score& s = stats.score;
  if (s.games() > 0) {
    stats.score_fraction = s.points() / s.games();
    stats.draw_ratio = static_cast<double>(s.draws) / s.games();
  }
  stats.los = LikelihoodOfSuperiority(s.wins, s.losses);
  stats.elo = EstimateElo(s.wins, s.draws, s.losses);
  stats.pair_elo = EstimatePairElo(stats.pentanomial);
  return stats;
}

}  // namespace host
