#pragma once
#include <optional>

namespace host {

// The Elo difference that a score implies, with a 95% interval from the
// spread of the single game results (normal approximation).
struct EloEstimate {
  double score = 0.5;         // points per game, 0..1
  std::optional<double> elo;  // none when the score is 0 or 1 (no finite value)
  std::optional<double> low;  // the interval's ends; none where they are infinite
  std::optional<double> high;
};

EloEstimate EstimateElo(int wins, int draws, int losses);

// The Elo difference of a score strictly between 0 and 1.
double EloFromScore(double score);

}  // namespace host
