#pragma once
#include <optional>
#include <string>

namespace host {

// The Elo difference that a score implies, with a 95% interval from the
// spread of the single game results (normal approximation).
// A score of 0 or 1, or an interval end at or beyond them, is -infinity or
// +infinity; all three are none only without games.  The interval is left
// out, with the reason, where the data cannot support one (see
// kMinIntervalSamples).
struct EloEstimate {
  double score = 0.5;  // points per game, 0..1
  std::optional<double> elo;
  std::optional<double> low;  // the interval's ends
  std::optional<double> high;
  std::string no_interval;  // why low and high are none although elo is not
};

// The fewest results (games, or pairs of games) an interval is given for.
// The normal interval takes its spread from the same results; with n of them
// the honest factor is Student's t with n - 1 degrees of freedom, not 1.96:
// at n = 10 it is 2.26, so the interval shown is 13% too narrow, and below
// that it is soon far too narrow (n = 5: 2.78, 29%; n = 2: 12.7, 85%).
constexpr int kMinIntervalSamples = 10;

// The interval of a mean score from `samples` results whose spread around
// it is `variance` (per result): sets low and high, or says why not.
void SetInterval(EloEstimate& estimate, int samples, double variance, const char* unit);

EloEstimate EstimateElo(int wins, int draws, int losses);

// The Elo difference of a score strictly between 0 and 1.
double EloFromScore(double score);

// The same for any score: -infinity at or below 0, +infinity at or above 1.
double EloOrInfinity(double score);

}  // namespace host
