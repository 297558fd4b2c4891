#pragma once
// The sequential probability ratio test over colour-swapped game pairs,
// which stops a match as soon as it tells which of two hypotheses about the
// Elo difference holds.
#include <array>
#include <utility>

namespace host {

// Pairs of games on one opening with the colours swapped, by the first
// player's points in the pair: 0 (LL), 1/2 (LD), 1 (WL or DD), 3/2 (WD), 2 (WW).
struct Pentanomial {
  std::array<int, 5> counts{};  // counts[k]: pairs worth k/2 points

  int pairs() const;
  void Add(double pair_points);  // 0, 0.5, 1, 1.5 or 2
};

// The mean and variance per game of the pairs' scores (k/4 for a pair worth
// k/2 points).  With `regularise`, pair scores never seen count as 0.001
// pairs.
std::pair<double, double> PairMoments(const Pentanomial& pentanomial, bool regularise);

struct SprtSettings {
  double elo0 = 0.0;  // H0: A is elo0 stronger than B
  double elo1 = 5.0;  // H1: A is elo1 stronger than B
  double alpha = 0.05;
  double beta = 0.05;
};

// The fewest pairs the test decides on.  The ratio divides by the variance
// estimated from the pairs themselves, whose relative error is about
// sqrt(2 / (N - 1)): 141% after 2 pairs, where one pair or two alike give
// v near 0 and a ratio past any bound (two won pairs "accept" +50 Elo).  At
// 10 pairs it is 47%, the same number of results below which no Elo
// interval is shown (elo.h).
constexpr int kMinSprtPairs = 10;

enum class SprtDecision { kContinue, kAcceptH0, kAcceptH1 };

struct SprtState {
  double llr = 0.0;
  double lower = 0.0;  // ln(beta / (1 - alpha))
  double upper = 0.0;  // ln((1 - beta) / alpha)
  SprtDecision decision = SprtDecision::kContinue;
  int pairs = 0;  // the pairs it was computed from
};

// The log-likelihood ratio of the pairs under the logistic model,
//   N (s1 - s0) (2m - s0 - s1) / (2v),
// with s0, s1 the expected scores per game at elo0 and elo1 and m, v the mean
// and variance of the pairs' scores per game.  Pair scores never seen count
// as 0.001 pairs, as match runners do: otherwise identical pairs
// (deterministic engines) give v = 0 and an infinite ratio.  The estimate of
// v from a few pairs is rough (and near 0 when they are all alike), so the
// test decides nothing before kMinSprtPairs pairs.
SprtState EvaluateSprt(const SprtSettings& settings, const Pentanomial& pentanomial);

}  // namespace host
