// The fast searches against the plain ones that define Kite's answers.
#include <gtest/gtest.h>

#include <string>

#include "bench/kite_bench_positions.h"
#include "game/game_board.h"
#include "kite/kite_search.h"
#include "kite/kite_search_reference.h"
#include "kite/kite_think.h"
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
  for (const Band& band : kBands) {
    for (int empties = band.fewest_empties; empties <= band.most_empties; ++empties) {
      for (const game::Position& p : test_support::RandomPositionsWithEmpties(
               7000 + empties, band.positions_per_count, empties)) {
        if (!game::LegalMoves(p)) ++passes;
        for (bool star : {true, false}) {
          const std::string text = game::ToPositionString(p, star);
          ASSERT_EQ(std::string(KiteThink(text.c_str())), kite_test::ReferenceReply(text)) << text;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(passes, 0);  // some positions have no move for the side to move
  EXPECT_GT(compared, 1000);
}

// Move and score straight from SearchRoot, with the out-parameters it leaves
// alone.
TEST(SearchRoot, SameOutParametersAsThePlainSearch) {
  for (int empties : {1, 2, 9, 10, 11, 20, 28, 29, 40}) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(500 + empties, 10, empties)) {
      int8_t side;
      RvsBoard board;
      ParsePositionString(game::ToPositionString(p).c_str(), &side, &board);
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

TEST(SearchRoot, SameReplyOnTheBenchmarkPositions) {
  for (const auto* set : {&kOpeningPositions, &kMidgamePositions, &kEndgamePositions}) {
    for (const char* position : *set) {
      EXPECT_EQ(std::string(KiteThink(position)), kite_test::ReferenceReply(position)) << position;
    }
  }
}

}  // namespace
