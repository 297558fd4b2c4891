/*
 * Sorts game pairs into five score classes, reduces them to a mean and a variance, and holds the
 * resulting log-likelihood ratio against two bounds.
 */
#include "host/match/sprt.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

constexpr double kUnseenCount = 1e-3;

double ExpectedScore(double elo) { return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0)); }

}  // namespace

std::pair<double, double> PairMoments(const Pentanomial& p, bool regularise) {
  std::array<double, 5> weight{};
  double total = 0.0;
  for (size_t k = 0; k < 5; ++k) {
    weight[k] = p.counts[k];
    // The floor goes into the total as well, so the weights still sum to one.
    if (regularise) weight[k] = std::max(weight[k], kUnseenCount);
    total += weight[k];
  }
  if (total == 0.0) return {0.5, 0.0};
  double mean = 0.0;
  for (size_t k = 0; k < 5; ++k) mean += weight[k] / total * (k / 4.0);
  double variance = 0.0;
  for (size_t k = 0; k < 5; ++k) variance += weight[k] / total * std::pow(k / 4.0 - mean, 2);
  return {mean, variance};
}

int Pentanomial::pairs() const {
  int total = 0;
  for (int count : counts) total += count;
  return total;
}

void Pentanomial::Add(double pair_points) {
  // 1.5 points become index 3; rounding absorbs floating-point error, and a value outside 0 to 4
  // is not counted.
  const long k = std::lround(pair_points * 2.0);
  if (k >= 0 && k <= 4) ++counts[static_cast<size_t>(k)];
}

SprtState EvaluateSprt(const SprtSettings& settings, const Pentanomial& pentanomial) {
  SprtState state;
  // With alpha and beta at 0.05 the bounds are ln(0.05 / 0.95), about -2.94, and its opposite,
  // +2.94.
  state.lower = std::log(settings.beta / (1.0 - settings.alpha));
  state.upper = std::log((1.0 - settings.beta) / settings.alpha);
  state.pairs = pentanomial.pairs();
  if (state.pairs == 0) return state;
  const auto [mean, variance] = PairMoments(pentanomial, true);
  const double s0 = ExpectedScore(settings.elo0);
  const double s1 = ExpectedScore(settings.elo1);
  state.llr = state.pairs * (s1 - s0) * (2.0 * mean - s0 - s1) / (2.0 * variance);
  // By now the ratio and bounds are filled in, so a caller can show them while the decision stays
  // kContinue.
  if (state.pairs < kMinSprtPairs) return state;
  if (state.llr >= state.upper) {
    state.decision = SprtDecision::kAcceptH1;
  } else if (state.llr <= state.lower) {
    state.decision = SprtDecision::kAcceptH0;
  }
  return state;
}

}  // namespace host
