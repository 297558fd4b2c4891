/*
 * Converts match results to an Elo difference. EstimateElo computes the mean score and the spread
 * of single results, and SetInterval builds the interval on the score scale before converting its
 * two ends, so the interval is generally not symmetric in Elo.
 */
#include "host/match/elo.h"

#include <cmath>
#include <string>

namespace host {

// A score of 0.75 gives 1/0.75 - 1 = 0.333, whose logarithm is -0.477, so about +191.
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
  SetInterval(estimate, games, variance, "game");
  return estimate;
}

void SetInterval(EloEstimate& estimate, int samples, double variance, const char* unit) {
  const std::string units = std::string(unit) + (samples == 1 ? "" : "s");
  if (samples < kMinIntervalSamples) {
    estimate.no_interval = std::to_string(samples) + " " + units + ", an interval needs " +
                           std::to_string(kMinIntervalSamples);
    return;
  }
  // No spread in the results is not a certain score, only no measure of its
  // uncertainty.
  if (!(variance > 0.0)) {
    estimate.no_interval = "every " + std::string(unit) + " scored the same";
    return;
  }
  // The two-sided 95% normal factor times the standard error. For 60 wins and 40 losses the
  // variance is 0.24 and the margin 0.096: scores 0.504 to 0.696, or about +3 to +144 Elo.
  const double margin = 1.959964 * std::sqrt(variance / samples);
  estimate.low = EloOrInfinity(estimate.score - margin);
  estimate.high = EloOrInfinity(estimate.score + margin);
}

}  // namespace host
