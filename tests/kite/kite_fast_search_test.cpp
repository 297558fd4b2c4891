// The fast searches against the plain ones that define Kite's answers.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bench/kite_bench_positions.h"
#include "game/game_board.h"
#include "host/plugins/rvs_codec.h"
#include "kite/kite_evaluation.h"
#include "kite/kite_search.h"
#include "kite/kite_search_reference.h"
#include "kite/kite_think.h"
#include "tests/kite/kite_boards.h"
#include "tests/kite/kite_reference_reply.h"
#include "tests/support/random_games.h"

namespace {

struct Band {
  int fewest_empties;
  int most_empties;
  int positions_per_count;
};

// Every empty-square count of each search band, the band edges included.
constexpr Band kBands[] = {
    {0, 10, 40},   // exact endgame (0 and 1 are answered without a search)
    {11, 28, 12},  // four plies
    {29, 60, 6},   // two plies
};

TEST(SearchRoot, SameReplyAsThePlainSearchInEveryBand) {
  int compared = 0;
  int passes = 0;
  int plain = 0;
  for (const Band& band : kBands) {
    for (int empties = band.fewest_empties; empties <= band.most_empties; ++empties) {
      for (const game::Position& p : test_support::RandomPositionsWithEmpties(
               7000 + empties, band.positions_per_count, empties)) {
        if (!game::LegalMoves(p)) ++passes;
        for (bool star : {true, false}) {
          const std::string text = host::ToPositionString(p, star);
          ASSERT_EQ(std::string(KiteThink(text.c_str())), kite_test::ReferenceReply(text)) << text;
          plain += KiteAnsweredByPlainSearch;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(passes, 0);  // some positions have no move for the side to move
  EXPECT_GT(compared, 1000);
  EXPECT_EQ(plain, 0);  // positions from games never need the plain search
}

// The solver keeps the bounds it has found for the whole search, so the
// root's null-window tests and re-searches meet bounds from each other's
// windows: many positions of the solver's band, both colours.
TEST(SearchRoot, SameEndgameAnswerWithBoundsCarriedBetweenWindows) {
  for (int empties = 6; empties <= kEndgameEmpties; ++empties) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(9100 + empties, 150, empties)) {
      for (bool star : {true, false}) {
        const std::string text = host::ToPositionString(p, star);
        ASSERT_EQ(std::string(KiteThink(text.c_str())), kite_test::ReferenceReply(text)) << text;
      }
    }
  }
}

// Move and score straight from SearchRoot, with the out-parameters it leaves
// alone.
TEST(SearchRoot, SameOutParametersAsThePlainSearch) {
  for (int empties : {1, 2, 9, 10, 11, 20, 28, 29, 40}) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(500 + empties, 10, empties)) {
      int8_t side;
      RvsBoard board;
      ParsePositionString(host::ToPositionString(p).c_str(), &side, &board);
      int fast[3] = {11, 22, 33};
      int plain[3] = {11, 22, 33};
      const char* fast_remark = SearchRoot(&board, side, &fast[0], &fast[1], &fast[2]);
      const char* plain_remark = ReferenceSearchRoot(&board, side, &plain[0], &plain[1], &plain[2]);
      EXPECT_EQ(fast_remark, plain_remark);
      EXPECT_EQ(fast[0], plain[0]) << empties;
      EXPECT_EQ(fast[1], plain[1]) << empties;
      EXPECT_EQ(fast[2], plain[2]) << empties;
    }
  }
}

}  // namespace

namespace {

// Boards climbed towards evaluations far beyond +-10000 (the midgame's
// starting best), where the plain search's one-sided bound no longer gives
// plain minimax: the fast search hands these to the plain search.
RvsBoard ExtremeBoard(std::mt19937& rng, int sign) {
  RvsBoard board;
  ResetBoard(&board);
  const auto random_cell = [&] { return static_cast<int8_t>(static_cast<int>(rng() % 3) - 1); };
  for (int index = 10; index <= 80; ++index) {
    if (index % 9 != 0) board.cells[index] = random_cell();
  }
  int score = sign * EvaluatePosition(&board);
  for (int step = 0; step < 3000; ++step) {
    const int index = 10 + static_cast<int>(rng() % 71);
    if (index % 9 == 0) continue;
    const int8_t old = board.cells[index];
    board.cells[index] = random_cell();
    const int value = sign * EvaluatePosition(&board);
    if (value >= score) {
      score = value;
    } else {
      board.cells[index] = old;
    }
  }
  return board;
}

TEST(SearchRoot, SameReplyWhereEvaluationsPassTheStartingBest) {
  std::mt19937 rng(1);
  int plain = 0;
  for (int n = 0; n < 60; ++n) {
    const RvsBoard board = ExtremeBoard(rng, n % 2 ? 1 : -1);
    for (char side : {'*', '0'}) {
      const std::string text = kite_test::ToPositionString(board, side);
      EXPECT_EQ(std::string(KiteThink(text.c_str())), kite_test::ReferenceReply(text)) << text;
      plain += KiteAnsweredByPlainSearch;
    }
  }
  EXPECT_GT(plain, 0);  // some answers needed the plain search
}

TEST(SearchRoot, SameReplyOnTheBenchmarkPositions) {
  for (const auto* set : {&kOpeningPositions, &kMidgamePositions, &kEndgamePositions}) {
    for (const char* position : *set) {
      EXPECT_EQ(std::string(KiteThink(position)), kite_test::ReferenceReply(position)) << position;
      EXPECT_EQ(KiteAnsweredByPlainSearch, 0) << position;
    }
  }
}

}  // namespace
