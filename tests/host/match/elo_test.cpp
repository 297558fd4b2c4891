#include "host/match/elo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/report/pairing_report.h"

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

// All or nothing is infinite on its own side; with no spread in the results
// there is no interval, and one loss among wins leaves it open above.
TEST(Elo, PerfectScoresAreInfiniteOnTheirSide) {
  const double inf = HUGE_VAL;
  const host::EloEstimate all = host::EstimateElo(12, 0, 0);
  EXPECT_DOUBLE_EQ(all.score, 1.0);
  EXPECT_EQ(all.elo, inf);
  EXPECT_EQ(host::FormatElo(all), "+inf (no interval: every game scored the same)");
  const host::EloEstimate none = host::EstimateElo(0, 0, 12);
  EXPECT_EQ(none.elo, -inf);
  EXPECT_EQ(host::FormatElo(none), "-inf (no interval: every game scored the same)");
  const host::EloEstimate almost = host::EstimateElo(11, 0, 1);
  ASSERT_TRUE(almost.elo && almost.low && almost.high);
  EXPECT_TRUE(std::isfinite(*almost.elo));
  EXPECT_EQ(almost.high, inf);
  EXPECT_FALSE(host::EstimateElo(0, 0, 0).elo);  // no games
  EXPECT_EQ(host::FormatElo(host::EstimateElo(0, 0, 0)), "n/a (95% interval n/a .. n/a)");
}

// An interval is shown only from enough results with some spread in them:
// never the zero-width "+0 .. +0" of a few identical results.
TEST(Elo, NoIntervalNarrowerThanTheResultsSupport) {
  const struct {
    int wins, draws, losses;
    const char* text;
  } cases[] = {
      {0, 2, 0, "+0 (no interval: 2 games, an interval needs 10)"},
      {1, 0, 1, "+0 (no interval: 2 games, an interval needs 10)"},
      {2, 0, 0, "+inf (no interval: 2 games, an interval needs 10)"},
      {5, 0, 4, "+39 (no interval: 9 games, an interval needs 10)"},
      {0, 10, 0, "+0 (no interval: every game scored the same)"},
      {5, 0, 5, "+0 (95% interval -252 .. +252)"},
      {4, 2, 4, "+0 (95% interval -217 .. +217)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::FormatElo(host::EstimateElo(c.wins, c.draws, c.losses)), c.text)
        << c.wins << "-" << c.draws << "-" << c.losses;
  }
}

}  // namespace
