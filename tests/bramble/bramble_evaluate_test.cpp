#include "bramble/bramble_evaluate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "host/plugins/rvs_codec.h"
#include "tests/bramble/bramble_reference.h"
#include "tests/bramble/bramble_test_boards.h"
#include "tests/support/random_games.h"

namespace {

using bramble_test::BoardFromPicture;
using bramble_test::EmptySquares;
using bramble_test::ListOf;
using bramble_test::Picture;

// With an empty list mobility and exclusive squares are 0, so the score is
// -30 Q - 45 X + 300 K + 100 S - P.
TEST(BrambleEvaluate, ScoresTheFixedSquareTerms) {
  const struct {
    const char* name;
    Picture picture;
    int score;
  } cases[] = {
      {"own X-square, corner empty: X = 1, P = 1",
       {"........", ".X......", "........", "........", "........", "........", "........",
        "........"},
       -46},
      {"own X-square, own corner: K = 1, P = 2",
       {"X.......", ".X......", "........", "........", "........", "........", "........",
        "........"},
       298},
      {"own X-square, opponent's corner: K = -1, P = 0",
       {"O.......", ".X......", "........", "........", "........", "........", "........",
        "........"},
       -300},
      {"opponent's X-square, corner empty: X = -1, P = -1",
       {"........", ".O......", "........", "........", "........", "........", "........",
        "........"},
       46},
      {"lone C-square a2, a4 empty: Q = 1, P = 1",
       {"........", "X.......", "........", "........", "........", "........", "........",
        "........"},
       -31},
      {"a2 with a4 taken and the far side open: Q = 0, P = 2",
       {"........", "X.......", "........", "X.......", "........", "........", "........",
        "........"},
       -2},
      {"a2 with a4 taken, a6 and b6 own: Q = 1, P = 4",
       {"........", "X.......", "........", "X.......", "........", "XX......", "........",
        "........"},
       -34},
      {"a2 with a4 taken, a6 own, b6 the opponent's: Q = 0, P = 2",
       {"........", "X.......", "........", "X.......", "........", "XO......", "........",
        "........"},
       -2},
      {"lone C-square a7 mirrored, a5 empty: Q = 1, P = 1",
       {"........", "........", "........", "........", "........", "........", "X.......",
        "........"},
       -31},
      {"a7 with a5 taken, a3 and b3 own: Q = 1, P = 4",
       {"........", "........", "XX......", "........", "X.......", "........", "X.......",
        "........"},
       -34},
      {"a7 with a5 taken, a6 and b6 own instead: Q = 0, P = 4",
       {"........", "........", "........", "........", "X.......", "XX......", "X.......",
        "........"},
       -4},
      {"own a2 to a7, corners empty: Q = -2, P = 6",
       {"........", "X.......", "X.......", "X.......", "X.......", "X.......", "X.......",
        "........"},
       54},
      {"own a2 to a6, the opponent on a7: Q = 0, P = 4",
       {"........", "X.......", "X.......", "X.......", "X.......", "X.......", "O.......",
        "........"},
       -4},
      {"own a1 to a3, the opponent on a4: K = 1, S = 2, P = 2",
       {"X.......", "X.......", "X.......", "O.......", "........", "........", "........",
        "........"},
       498},
      {"runs from h8 up column h and along row 8: K = 1, S = 4, P = 5",
       {"........", "........", "........", "........", "........", "........", ".......X",
        "....XXXX"},
       695},
      {"full row 1 with the opponent's corners: K = -2, S = 4, P = 2",
       {"OXXOXXXO", "........", "........", "........", "........", "........", "........",
        "........"},
       -202},
      {"full row 1 of the opponent's between own corners: K = 2, S = -6, P = -4",
       {"XOOOOOOX", "........", "........", "........", "........", "........", "........",
        "........"},
       4},
      {"four own corners: K = 4, P = 4",
       {"X......X", "........", "........", "........", "........", "........", "........",
        "X......X"},
       1196},
  };
  const CandidateList none{};
  for (const auto& c : cases) {
    const BrambleBoard board = BoardFromPicture(c.picture);
    EXPECT_EQ(BrambleEvaluate(&board, &none), c.score) << c.name;
  }
}

// After Bramble's opening move each side has three legal squares: M = 0,
// P = 3 and every other term 0, whether the list still holds the square just
// played or not.
TEST(BrambleEvaluate, ScoresEveryOpeningMoveMinusThree) {
  const Picture start = {"........", "........", "........", "...OX...",
                         "...XO...", "........", "........", "........"};
  const BrambleBoard board = BoardFromPicture(start);
  const CandidateList root = EmptySquares(board);
  const struct { int x, y; } openings[] = {{3, 4}, {4, 3}, {5, 6}, {6, 5}};  // c4, d3, e6, f5
  for (const auto& move : openings) {
    BrambleBoard after;
    ASSERT_EQ(PlayAndFlip(&board, &after, move.x, move.y, 1), 1);
    EXPECT_EQ(BrambleEvaluate(&after, &root), -3) << move.x << move.y;
    const CandidateList child = EmptySquares(after);
    EXPECT_EQ(BrambleEvaluate(&after, &child), -3) << move.x << move.y;
  }
}

// Bramble's four central discs enclosed by twelve of the opponent's: Bramble
// moves on the 20 squares around the ring, the opponent nowhere.  M = 20,
// R(+1) = 2 * 20, P = -8.
TEST(BrambleEvaluate, ScoresTheEnclosedCentre108) {
  const BrambleBoard board = BoardFromPicture({"........", "........", "..OOOO..", "..OXXO..",
                                               "..OXXO..", "..OOOO..", "........", "........"});
  const CandidateList list = EmptySquares(board);
  ASSERT_EQ(list.count, 48);
  EXPECT_EQ(BrambleEvaluate(&board, &list), 108);
}

// Eight squares that only Bramble can play, none touching a disc of Bramble's:
// c3 to f3 and c6 to f6.  The list decides how many are looked at; each adds
// 3 of mobility, and R is 0 below four, b from four to seven, 2b from eight.
TEST(BrambleEvaluate, CountsExclusiveSquaresFromFourOn) {
  const Picture picture = {"...XX...", "...OO...", "XO....OX", "........",
                           "........", "XO....OX", "...OO...", "...XX..."};
  const struct {
    CandidateList list;
    int score;
  } cases[] = {
      {ListOf({"c3", "d3", "e3"}), 9},
      {ListOf({"c3", "d3", "e3", "f3"}), 16},
      {ListOf({"c3", "d3", "e3", "f3", "c6", "d6", "e6"}), 28},
      {ListOf({"c3", "d3", "e3", "f3", "c6", "d6", "e6", "f6"}), 40},
      {ListOf({"c3", "a4", "f6", "h8", "d6", "b2", "e3", "c6", "f3", "e6", "d3"}), 40},
  };
  const BrambleBoard board = BoardFromPicture(picture);
  for (const auto& c : cases) {
    EXPECT_EQ(BrambleEvaluate(&board, &c.list), c.score) << c.list.count;
  }
  const CandidateList all = EmptySquares(board);
  EXPECT_EQ(BrambleEvaluate(&board, &all), 40);

  // The same for the opponent: R(-1) enters with the opposite sign.
  Picture swapped;
  std::string rows[8];
  for (int y = 0; y < 8; ++y) {
    rows[y] = picture[y];
    for (char& c : rows[y]) c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
    swapped[y] = rows[y].c_str();
  }
  const BrambleBoard mirror = BoardFromPicture(swapped);
  EXPECT_EQ(BrambleEvaluate(&mirror, &all), -40);
}

// Squares that qualify next to each other form one group, counted once.
TEST(BrambleEvaluate, CountsAGroupOfExclusiveSquaresOnce) {
  // f2 to f7 qualify, one column of six; the opponent has no move.
  // M = 6, R(+1) = 6, P = 0.
  const BrambleBoard board = BoardFromPicture({"........", "........", "......OX", "......OX",
                                               "......OX", "......OX", "........", "........"});
  const CandidateList list = EmptySquares(board);
  EXPECT_EQ(BrambleEvaluate(&board, &list), 24);
}

// The root list still holds the square just played: c4 is Bramble's disc now,
// and the opponent could flank d4 and e4 from it, so it counts -1 of mobility.
TEST(BrambleEvaluate, TestsTheOccupiedSquareOfTheRootList) {
  const BrambleBoard board = BoardFromPicture({"........", "........", "........", "..XXXO..",
                                               "........", "........", "........", "......OO"});
  const CandidateList child = EmptySquares(board);
  ASSERT_LT(child.count, kCandidateCapacity);
  CandidateList root = child;
  root.entries[root.count++] = {3, 4};
  EXPECT_EQ(BrambleEvaluate(&board, &root) - BrambleEvaluate(&board, &child), -3);
}

// The evaluation against its plainest term-by-term form, on positions from
// every stage, for Bramble on either side, with the list of empty squares in
// any order, with a root list that still holds the square just played, and
// with parts of lists.
TEST(BrambleEvaluate, AgreesWithThePlainFormOfItsTerms) {
  std::mt19937 rng(31);
  for (const game::Position& p : test_support::RandomPlayablePositions(1234, 300)) {
    for (game::Colour bramble : {p.to_move, game::Opponent(p.to_move)}) {
      const BrambleBoard board = bramble_test::BoardFromPosition(p, bramble);
      CandidateList list = EmptySquares(board);
      std::shuffle(list.entries, list.entries + list.count, rng);
      EXPECT_EQ(BrambleEvaluate(&board, &list), bramble_test::ReferenceEvaluate(board, list))
          << host::ToPositionString(p);

      for (int n = 0; n < list.count; ++n) {
        BrambleBoard after;
        if (!PlayAndFlip(&board, &after, list.entries[n].x, list.entries[n].y, 1)) continue;
        EXPECT_EQ(BrambleEvaluate(&after, &list), bramble_test::ReferenceEvaluate(after, list))
            << host::ToPositionString(p) << " after " << n;
      }

      CandidateList part = list;
      part.count = static_cast<int>(rng() % (list.count + 1));
      EXPECT_EQ(BrambleEvaluate(&board, &part), bramble_test::ReferenceEvaluate(board, part))
          << host::ToPositionString(p) << " part " << part.count;
    }
  }
}

}  // namespace
