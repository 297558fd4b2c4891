#include "host/match/elo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/match/match_stats.h"

namespace {

TEST(Elo, DifferenceAndIntervalFollowTheScore) {
  const host::EloEstimate even = host::EstimateElo(5, 0, 5);
  ASSERT_TRUE(even.elo && even.low && even.high);
  EXPECT_NEAR(*even.elo, 0.0, 1e-9);
  EXPECT_NEAR(*even.low, -*even.high, 1e-9);

  const host::EloEstimate ahead = host::EstimateElo(60, 30, 10);  // 75%
  ASSERT_TRUE(ahead.elo && ahead.low && ahead.high);
  EXPECT_NEAR(*ahead.elo, 190.85, 0.01);
  EXPECT_LT(*ahead.low, *ahead.elo);
  EXPECT_GT(*ahead.high, *ahead.elo);

  // More games, narrower interval.
  const host::EloEstimate more = host::EstimateElo(600, 300, 100);
  EXPECT_LT(*more.high - *more.low, *ahead.high - *ahead.low);
}

// All or nothing is infinite on its own side, the whole interval too: a
// sweep is never reported as possibly -inf.
TEST(Elo, PerfectScoresAreInfiniteOnTheirSide) {
  const double inf = HUGE_VAL;
  const host::EloEstimate all = host::EstimateElo(4, 0, 0);
  EXPECT_DOUBLE_EQ(all.score, 1.0);
  EXPECT_EQ(all.elo, inf);
  EXPECT_EQ(all.low, inf);
  EXPECT_EQ(all.high, inf);
  EXPECT_EQ(host::FormatElo(all), "+inf (95% interval +inf .. +inf)");
  const host::EloEstimate none = host::EstimateElo(0, 0, 3);
  EXPECT_EQ(none.elo, -inf);
  EXPECT_EQ(none.low, -inf);
  EXPECT_EQ(none.high, -inf);
  EXPECT_EQ(host::FormatElo(none), "-inf (95% interval -inf .. -inf)");
  // One loss among wins: finite centre, the interval open above.
  const host::EloEstimate almost = host::EstimateElo(3, 0, 1);
  ASSERT_TRUE(almost.elo && almost.low && almost.high);
  EXPECT_TRUE(std::isfinite(*almost.elo));
  EXPECT_EQ(almost.high, inf);
  const host::EloEstimate draws = host::EstimateElo(0, 6, 0);
  ASSERT_TRUE(draws.elo);
  EXPECT_NEAR(*draws.elo, 0.0, 1e-9);
  EXPECT_FALSE(host::EstimateElo(0, 0, 0).elo);  // no games
  EXPECT_EQ(host::FormatElo(host::EstimateElo(0, 0, 0)), "n/a (95% interval n/a .. n/a)");
}

}  // namespace
