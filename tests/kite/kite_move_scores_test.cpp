// SearchRootMoveScores: every root move's score against the plain search of
// that move, and the best of them against SearchRoot's own answer.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/game_board.h"
#include "host/plugins/rvs_codec.h"
#include "kite/kite_search.h"
#include "kite/kite_search_reference.h"
#include "tests/kite/kite_boards.h"
#include "tests/support/random_games.h"

namespace {

// The plain search of one root move with the bound of the root's first move.
int PlainMoveScore(const RvsBoard& work, int square) {
  EmptyList list;
  BuildEmptyList(&work, &list);
  RvsBoard child;
  EXPECT_TRUE(PlayMove(&work, &child, square, 1));
  for (int i = 0; i < list.count; ++i) {
    if (list.squares[i] == square) list.squares[i] = list.squares[--list.count];
  }
  // The plain root hands its children the rest of its list in its own order:
  // the order changes nothing of a full-width value.
  const int empties = list.count + 1;
  if (empties <= kEndgameEmpties) return 100 * EndgameSolve(&child, &list, -1, -kMidgameWorst, 0);
  const int depth = empties <= kDeepeningEmpties ? kBaseDepth + 2 : kBaseDepth;
  return MidgameSearch(&child, &list, -1, -kMidgameWorst, depth, 0);
}

void ExpectRootScores(const RvsBoard& board, int8_t side, const std::string& label) {
  SCOPED_TRACE(label);
  KiteMoveScore scores[64];
  const int count = SearchRootMoveScores(&board, side, scores);
  RvsBoard work;
  CopyBoardForSide(&board, &work, side);
  EmptyList list;
  BuildEmptyList(&work, &list);
  // Every legal move, in column-major order (the EmptyList's).
  int expected = 0;
  RvsBoard child;
  for (int i = 0; i < list.count; ++i) {
    const int square = list.squares[i];
    if (!PlayMove(&work, &child, square, 1)) continue;
    ASSERT_LT(expected, count);
    EXPECT_EQ(RvsSquareIndex(scores[expected].column, scores[expected].row), square);
    EXPECT_EQ(scores[expected].score, PlainMoveScore(work, square)) << square;
    ++expected;
  }
  ASSERT_EQ(count, expected);
  if (count == 0 || list.count == 1) return;
  int best = 0;
  for (int i = 1; i < count; ++i) {
    if (scores[i].score > scores[best].score) best = i;
  }
  int column = 0, row = 0, score = 0;
  SearchRoot(&board, side, &column, &row, &score);
  EXPECT_EQ(scores[best].column, column);
  EXPECT_EQ(scores[best].row, row);
  EXPECT_EQ(scores[best].score, score);
}

TEST(SearchRootMoveScores, EachMoveAsThePlainSearchAndTheBestAsSearchRoot) {
  for (int empties : {1, 2, 7, 10, 11, 20, 28, 29, 45, 59}) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(900 + empties, 8, empties)) {
      for (bool star : {true, false}) {
        const std::string text = host::ToPositionString(p, star);
        int8_t side;
        RvsBoard board;
        ASSERT_TRUE(ParsePositionString(text.c_str(), &side, &board));
        ExpectRootScores(board, side, text);
      }
    }
  }
}

TEST(SearchRootMoveScores, NoLegalMoveGivesNoScores) {
  // Colour -1 to move without a disc on the board.
  RvsBoard board = kite_test::Picture({"*-------", "--------", "--------", "--------", "--------",
                                       "--------", "--------", "--------"});
  KiteMoveScore scores[64];
  EXPECT_EQ(SearchRootMoveScores(&board, -1, scores), 0);
}

}  // namespace
