#include "host/match/elo.h"

#include <gtest/gtest.h>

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

TEST(Elo, PerfectScoresHaveNoFiniteDifference) {
  const host::EloEstimate all = host::EstimateElo(4, 0, 0);
  EXPECT_DOUBLE_EQ(all.score, 1.0);
  EXPECT_FALSE(all.elo);
  EXPECT_FALSE(all.high);
  const host::EloEstimate none = host::EstimateElo(0, 0, 3);
  EXPECT_FALSE(none.elo);
  EXPECT_FALSE(none.low);
  const host::EloEstimate draws = host::EstimateElo(0, 6, 0);
  ASSERT_TRUE(draws.elo);
  EXPECT_NEAR(*draws.elo, 0.0, 1e-9);
  EXPECT_FALSE(host::EstimateElo(0, 0, 0).elo);  // no games
}

}  // namespace
