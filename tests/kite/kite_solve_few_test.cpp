// The solver's routines for the last few empty squares against the plain
// solver: the exact value with a full window, and on null windows and narrow
// windows around it the fail-soft bounds the search relies on.
#include "kite/kite_solve_few.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_board.h"
#include "host/plugins/rvs_codec.h"
#include "kite/kite_bitboard.h"
#include "kite/kite_search_reference.h"
#include "tests/support/random_games.h"

namespace {

int PlainValue(uint64_t own, uint64_t other) {
  RvsBoard board;
  kite::JoinBoard(own, other, &board);
  EmptyList list;
  BuildEmptyList(&board, &list);
  return EndgameSolve(&board, &list, 1, kEndgameWorst + 1, 0);
}

// The result must be the true value, or a bound of it on the right side of
// the window.
void ExpectFailSoft(uint64_t own, uint64_t other, int empties, int value,
                    const std::string& where) {
  ASSERT_EQ(SolveFewEmpties(own, other, -kEndgameWorst - 1, kEndgameWorst + 1, empties), value)
      << where;
  for (int alpha = value - 3; alpha <= value + 2; ++alpha) {
    for (int width : {1, 2, 5}) {
      const int beta = alpha + width;
      const int result = SolveFewEmpties(own, other, alpha, beta, empties);
      if (result <= alpha) {
        ASSERT_GE(result, value) << where << " window " << alpha << " " << beta;
      } else if (result >= beta) {
        ASSERT_LE(result, value) << where << " window " << alpha << " " << beta;
      } else {
        ASSERT_EQ(result, value) << where << " window " << alpha << " " << beta;
      }
    }
  }
}

TEST(SolveFewEmpties, ExactValueAndFailSoftBoundsOfThePlainSolver) {
  int passes = 0;
  for (int empties = 0; empties <= kFewEmpties; ++empties) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(4200 + empties, 300, empties)) {
      for (bool swap : {false, true}) {
        const uint64_t own = swap ? p.Other() : p.Own();
        const uint64_t other = swap ? p.Own() : p.Other();
        passes += game::LegalMoves(own, other) == 0;
        ASSERT_NO_FATAL_FAILURE(
            ExpectFailSoft(own, other, empties, PlainValue(own, other),
                           host::ToPositionString(p) + (swap ? " swapped" : "")));
      }
    }
  }
  EXPECT_GT(passes, 20);  // the passes of each routine are met
}

// Games over with empty squares left, which random games seldom reach: the
// empty squares of the corner A1 and a lone disc on D8, on no line through
// them, so that neither side can turn anything; both colours to move.
TEST(SolveFewEmpties, GameOverWithEmptySquaresLeft) {
  constexpr int kCornerSquares[kFewEmpties] = {0, 1, 2, 8, 9};  // A1 B1 C1 A2 B2
  constexpr uint64_t kD8 = uint64_t{1} << 59;
  for (int empties = 1; empties <= kFewEmpties; ++empties) {
    uint64_t empty = 0;
    for (int i = 0; i < empties; ++i) empty |= uint64_t{1} << kCornerSquares[i];
    for (uint64_t lone : {uint64_t{0}, kD8}) {
      const uint64_t discs = ~empty & ~lone;
      for (bool swap : {false, true}) {
        const uint64_t own = swap ? lone : discs;
        const uint64_t other = swap ? discs : lone;
        ExpectFailSoft(
            own, other, empties, kite::Count(own) - kite::Count(other),
            std::to_string(empties) + (lone ? " with D8" : "") + (swap ? " swapped" : ""));
        ASSERT_EQ(PlainValue(own, other), kite::Count(own) - kite::Count(other));
      }
    }
  }
}

}  // namespace
