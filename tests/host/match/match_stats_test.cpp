// The match report's figures against values worked out by hand, and the
// SPRT stopping a match whose result is planted (a plug-in that always
// forfeits).
#include "host/match/match_stats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/lineup/player_kinds.h"
#include "host/match/openings.h"
#include "host/match/round_robin.h"
#include "host/report/pairing_report.h"
#include "host_test_support.h"

namespace {

// A game between "A" and "B" with the result given from A's side:
// 'W', 'D' or 'L'.  A win and a loss are forfeits; a draw ends at the start
// (2-2, the empty squares shared).
host::GameRecord Game(bool a_black, char a_result) {
  host::GameRecord game;
  game.black = a_black ? "A" : "B";
  game.white = a_black ? "B" : "A";
  game.start = game.final = game::StartPosition();
  if (a_result != 'D') {
    const bool a_loses = a_result == 'L';
    host::Forfeit forfeit;
    forfeit.loser = (a_loses == a_black) ? game::Colour::Black : game::Colour::White;
    game.forfeit = forfeit;
  }
  return game;
}

// Pairs, A black first: "WL" is A winning with black and losing with white.
std::vector<host::GameRecord> Games(const std::vector<std::string>& pairs) {
  std::vector<host::GameRecord> games;
  for (const std::string& pair : pairs) {
    for (size_t i = 0; i < pair.size(); ++i) games.push_back(Game(i == 0, pair[i]));
  }
  return games;
}

TEST(PairingReport, FiguresOfASmallMatch) {
  // Six pairs worth 2, 1, 1, 1/2, 0, 3/2 to A, and a pair cut short after
  // A's win with black: +5 =4 -4 in 13 games.
  const host::PairingStats r =
      host::ComputePairingStats(Games({"WW", "WL", "DD", "LD", "LL", "DW", "W"}), "A");
  EXPECT_EQ(r.score.wins, 5);
  EXPECT_EQ(r.score.draws, 4);
  EXPECT_EQ(r.score.losses, 4);
  EXPECT_EQ(r.score.discs_for, 5 * 64 + 4 * 32);
  EXPECT_NEAR(r.score_fraction, 7.0 / 13.0, 1e-12);
  EXPECT_NEAR(r.draw_ratio, 4.0 / 13.0, 1e-12);
  ASSERT_TRUE(r.los);
  EXPECT_NEAR(*r.los, 0.630559, 1e-6);  // 0.5 + 0.5 erf(1 / sqrt(18))
  EXPECT_NEAR(*r.elo.elo, 26.7787, 1e-3);
  EXPECT_NEAR(*r.elo.low, -136.3385, 1e-3);
  EXPECT_NEAR(*r.elo.high, 203.7285, 1e-3);
  EXPECT_EQ((std::vector<int>{r.as_black.wins, r.as_black.draws, r.as_black.losses}),
            (std::vector<int>{3, 2, 2}));
  EXPECT_EQ((std::vector<int>{r.as_white.wins, r.as_white.draws, r.as_white.losses}),
            (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(r.pentanomial.counts, (std::array<int, 5>{1, 1, 2, 1, 1}));
  // Six pairs are too few for an interval.
  EXPECT_NEAR(*r.pair_elo.elo, 0.0, 1e-9);
  EXPECT_FALSE(r.pair_elo.low || r.pair_elo.high);
  EXPECT_EQ(host::FormatElo(r.pair_elo), "+0 (no interval: 6 pairs, an interval needs 10)");
  // The same pairs twice over: per game 0, 1/4, 1/2, 1/2, 3/4, 1, mean 1/2,
  // variance 0.625 / 6, so the interval is 1/2 -+ 1.96 sqrt(0.625 / 72) =
  // 0.31739 .. 0.68261.
  host::Pentanomial twice;
  twice.counts = {2, 2, 4, 2, 2};
  const host::EloEstimate pair_elo = host::EstimatePairElo(twice);
  ASSERT_TRUE(pair_elo.low && pair_elo.high);
  EXPECT_NEAR(*pair_elo.low, -133.0309, 1e-3);
  EXPECT_NEAR(*pair_elo.high, 133.0309, 1e-3);
}

// The "Elo from pairs" line of the report: no zero-width interval from a
// few pairs, or from pairs that all scored the same.
TEST(PairingReport, PairIntervalOnlyWhereThePairsSupportOne) {
  const struct {
    std::vector<std::string> pairs;
    const char* line;
  } cases[] = {
      {{"WL", "LW"}, "Elo from pairs: +0 (no interval: 2 pairs, an interval needs 10)"},
      {{"WW"}, "Elo from pairs: +inf (no interval: 1 pair, an interval needs 10)"},
      {std::vector<std::string>(10, "WL"),
       "Elo from pairs: +0 (no interval: every pair scored the same)"},
      {{"WW", "LL", "WW", "LL", "WW", "LL", "WW", "LL", "WW", "LL"},
       "Elo from pairs: +0 (95% interval -252 .. +252)"},
  };
  for (const auto& c : cases) {
    const std::string text =
        host::FormatPairingStats(host::ComputePairingStats(Games(c.pairs), "A"), "A");
    EXPECT_TRUE(text.find(std::string(c.line) + "\n") != std::string::npos) << text;
  }
}

TEST(PairingReport, EdgeCases) {
  const host::PairingStats draws = host::ComputePairingStats(Games({"DD", "DD"}), "A");
  EXPECT_FALSE(draws.los);  // no decisive game
  EXPECT_NEAR(draws.draw_ratio, 1.0, 1e-12);
  EXPECT_EQ(draws.pentanomial.counts, (std::array<int, 5>{0, 0, 2, 0, 0}));
  EXPECT_FALSE(draws.pair_elo.low);  // two pairs, and no spread at all
  const host::PairingStats sweep = host::ComputePairingStats(Games({"WW", "WW"}), "A");
  EXPECT_EQ(sweep.pair_elo.elo, HUGE_VAL);  // no finite value for 100%
  EXPECT_NEAR(*sweep.los, 0.5 + 0.5 * std::erf(4 / std::sqrt(8.0)), 1e-12);
  const host::PairingStats none = host::ComputePairingStats({}, "A");
  EXPECT_EQ(none.pentanomial.pairs(), 0);
  EXPECT_FALSE(none.pair_elo.elo);
  // Named the other way round, every figure turns over.
  const host::PairingStats b = host::ComputePairingStats(Games({"WW", "WL", "LD"}), "B");
  EXPECT_EQ(b.pentanomial.counts, (std::array<int, 5>{1, 0, 1, 1, 0}));
  EXPECT_EQ((std::vector<int>{b.as_white.wins, b.as_white.draws, b.as_white.losses}),
            (std::vector<int>{1, 0, 2}));
  EXPECT_EQ((std::vector<int>{b.as_black.wins, b.as_black.draws, b.as_black.losses}),
            (std::vector<int>{1, 1, 1}));
}

TEST(Sprt, LogLikelihoodRatioAndBounds) {
  const struct {
    std::array<int, 5> counts;
    host::SprtSettings settings;
    double llr;
    host::SprtDecision decision;
  } cases[] = {
      // m = 1/2, v = 0.75 / 9, s0 = 1/2, s1 = 0.5143872:
      // 9 (s1 - s0)(1 - s0 - s1) / (2v) = -0.0111775.
      {{1, 2, 3, 2, 1}, {0, 10, 0.05, 0.05}, -0.0111775, host::SprtDecision::kContinue},
      // m = 0.675, v = 0.050625: 20 (s1 - s0)(1.35 - s0 - s1) / (2v) = 0.9537824
      // (0.9532 with the empty bin counted as 0.001 pairs).
      {{0, 2, 6, 8, 4}, {0, 10, 0.05, 0.05}, 0.95321, host::SprtDecision::kContinue},
      // The same pairs ten times over: ten times the ratio, past ln(19).
      {{0, 20, 60, 80, 40}, {0, 10, 0.05, 0.05}, 9.5373, host::SprtDecision::kAcceptH1},
      // ... and between 190 and 200 Elo they favour 190 (m = 0.675 is
      // 127 Elo): past ln(1/9) with alpha = beta = 0.1.
      {{0, 20, 60, 80, 40}, {190, 200, 0.1, 0.1}, -3.3457, host::SprtDecision::kAcceptH0},
  };
  for (const auto& c : cases) {
    host::Pentanomial p;
    p.counts = c.counts;
    const host::SprtState state = host::EvaluateSprt(c.settings, p);
    EXPECT_NEAR(state.llr, c.llr, 2e-4) << c.counts[0] << c.counts[1] << c.counts[2];
    EXPECT_EQ(state.decision, c.decision);
    EXPECT_NEAR(state.upper, std::log((1 - c.settings.beta) / c.settings.alpha), 1e-12);
    EXPECT_NEAR(state.lower, std::log(c.settings.beta / (1 - c.settings.alpha)), 1e-12);
  }
}

// However far past its bounds the ratio of a few pairs is, the test does
// not decide before kMinSprtPairs pairs.
TEST(Sprt, DecidesNothingBeforeTheMinimumOfPairs) {
  const host::SprtSettings settings{0, 50, 0.05, 0.05};
  const struct {
    std::array<int, 5> counts;
    host::SprtDecision decision;
  } cases[] = {
      {{0, 0, 0, 0, 1}, host::SprtDecision::kContinue},  // one won pair: LLR 17.7
      {{0, 0, 0, 0, 2}, host::SprtDecision::kContinue},
      {{0, 0, 0, 0, host::kMinSprtPairs - 1}, host::SprtDecision::kContinue},
      {{0, 0, 0, 0, host::kMinSprtPairs}, host::SprtDecision::kAcceptH1},
      {{host::kMinSprtPairs - 1, 0, 0, 0, 0}, host::SprtDecision::kContinue},
      {{host::kMinSprtPairs, 0, 0, 0, 0}, host::SprtDecision::kAcceptH0},
  };
  for (const auto& c : cases) {
    host::Pentanomial p;
    p.counts = c.counts;
    const host::SprtState state = host::EvaluateSprt(settings, p);
    EXPECT_EQ(state.decision, c.decision) << state.pairs << " pairs, LLR " << state.llr;
    if (state.pairs < host::kMinSprtPairs) {
      EXPECT_GT(std::abs(state.llr), state.upper);  // past a bound, yet no decision
      EXPECT_NE(host::FormatSprt(settings, state).find("no decision (the test decides after 10"),
                std::string::npos);
    }
  }
}

TEST(Sprt, IdenticalPairsGiveAFiniteRatio) {
  host::Pentanomial p;
  p.counts = {0, 0, 10, 0, 0};  // every pair one win each: v = 0 without a prior
  const host::SprtState state = host::EvaluateSprt({0, 10, 0.05, 0.05}, p);
  EXPECT_TRUE(std::isfinite(state.llr));
  EXPECT_LT(state.llr, 0.0);
}

// Otter against a plug-in that forfeits every game: the first pair already
// leaves the bounds, but the test waits for kMinSprtPairs pairs; then it
// accepts H0 for the forfeiting side (H1 for Otter) and no further game
// starts: with one game at a time exactly that many pairs are played.
TEST(Sprt, StopsAMatchWithAPlantedResult) {
  host_test::ScopedEnv env;
  env.Set("BROKEN_RVS_MODE", "illegal");
  for (const bool otter_first : {true, false}) {
    const std::string otter = host_test::OtterPath();
    const std::string broken = host_test::BrokenRvsPath();
    const auto players =
        host_test::Lineup(otter_first ? std::vector{otter, broken} : std::vector{broken, otter});
    host::RoundRobinOptions options;
    options.games_per_pairing = 4 * host::kMinSprtPairs;
    options.pool.jobs = 1;
    options.openings = host::BuiltInLines();
    options.sprt = host::SprtSettings{0, 10, 0.05, 0.05};
    const host::Standings standings = host::RunRoundRobin(players, options);
    ASSERT_TRUE(standings.sprt);
    EXPECT_EQ(standings.sprt->decision,
              otter_first ? host::SprtDecision::kAcceptH1 : host::SprtDecision::kAcceptH0);
    const size_t games = 2 * host::kMinSprtPairs;
    EXPECT_EQ(standings.sprt->pairs, host::kMinSprtPairs);
    EXPECT_EQ(standings.games.size(), games);
    EXPECT_EQ(standings.tasks.size(), games);
    EXPECT_EQ(standings.pairs[0][1].games(), static_cast<int>(games));
    const std::string text = host::FormatSprt(*options.sprt, *standings.sprt);
    EXPECT_NE(text.find(otter_first ? "H1 accepted" : "H0 accepted"), std::string::npos) << text;
  }
}

TEST(Sprt, NoDecisionLetsTheMatchRunOut) {
  const auto players = host_test::Lineup({host_test::OtterPath(), host_test::OtterPath()});
  host::RoundRobinOptions options;
  options.games_per_pairing = 4;
  options.pool.jobs = 2;
  options.openings = host::BuiltInLines();
  options.sprt = host::SprtSettings{-10, 10, 0.05, 0.05};
  const host::Standings standings = host::RunRoundRobin(players, options);
  EXPECT_EQ(standings.games.size(), 4u);
  ASSERT_TRUE(standings.sprt);
  EXPECT_EQ(standings.sprt->pairs, 2);
}

}  // namespace
