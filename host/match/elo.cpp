#include "host/match/elo.h"

#include <cmath>

namespace host {

double EloFromScore(double score) { return -400.0 * std::log10(1.0 / score - 1.0); }

double EloOrInfinity(double score) {
  if (score <= 0.0) return -HUGE_VAL;
  if (score >= 1.0) return HUGE_VAL;
  return EloFromScore(score);
}

EloEstimate EstimateElo(int wins, int draws, int losses) {
  EloEstimate estimate;
  const int games = wins + draws + losses;
  if (games == 0) return estimate;
  const double n = games;
  const double score = (wins + 0.5 * draws) / n;
  estimate.score = score;
  estimate.elo = EloOrInfinity(score);
  // Variance of one game's result around the mean score.
  const double variance = (wins * std::pow(1.0 - score, 2) + draws * std::pow(0.5 - score, 2) +
                           losses * std::pow(score, 2)) /
                          n;
  const double margin = 1.959964 * std::sqrt(variance / n);
  estimate.low = EloOrInfinity(score - margin);
  estimate.high = EloOrInfinity(score + margin);
  return estimate;
}

}  // namespace host
