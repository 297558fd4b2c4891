#pragma once
#include <optional>

namespace host {

// The Elo difference that a score implies, with a 95% interval from the
// spread of the single game results (normal approximation).
// A score of 0 or 1, or an interval end at or beyond them, is -infinity or
// +infinity; all three are none only without games.
struct EloEstimate {
  double score = 0.5;  // points per game, 0..1
  std::optional<double> elo;
  std::optional<double> low;  // the interval's ends
  std::optional<double> high;
};

EloEstimate EstimateElo(int wins, int draws, int losses);

// The Elo difference of a score strictly between 0 and 1.
double EloFromScore(double score);

// The same for any score: -infinity at or below 0, +infinity at or above 1.
double EloOrInfinity(double score);

}  // namespace host
