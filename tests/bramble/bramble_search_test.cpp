/*
 * Checks Bramble's three searches against the reference minimax on generated positions and a few
 * pictures. Problems turns a position into two cases, one for each side Bramble can play; a test
 * then runs a search with a bound that no score reaches and compares the result with the
 * reference. The exact and midgame tests search again with a bound near the true value, on the
 * same board and list, so the second call depends on the first having restored them.
 */
#include "bramble/bramble_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "host/plugins/rvs_codec.h"
#include "tests/bramble/bramble_reference.h"
#include "tests/bramble/bramble_test_boards.h"
#include "tests/bramble/bramble_test_settings.h"
#include "tests/support/random_games.h"

namespace {

using bramble_test::BoardFromPosition;
using bramble_test::EmptySquares;

// One search problem: a position seen by Bramble playing either side.
struct Problem {
  game::Position position;
  game::Colour bramble;
  BrambleBoard board;
  CandidateList list;
  int side;        // +1 when Bramble is to move
  int open_bound;  // a bound no score reaches
};

// Each number of empty squares uses its own seed, seed + empties, and every position yields two
// problems that differ in which side Bramble plays.
std::vector<Problem> Problems(uint32_t seed, int per_count, int min_empties, int max_empties) {
  std::vector<Problem> problems;
  for (int empties = min_empties; empties <= max_empties; ++empties) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(seed + empties, per_count, empties)) {
      for (game::Colour bramble : {p.to_move, game::Opponent(p.to_move)}) {
        Problem problem{p, bramble, BoardFromPosition(p, bramble), {}, 0, 0};
        problem.list = EmptySquares(problem.board);
        problem.side = bramble == p.to_move ? 1 : -1;
        // A search for side +1 may stop once its value rises to the bound, and one for side -1
        // once it falls to it, so the open bound takes the sign of `side`.
        problem.open_bound = problem.side == 1 ? kBrambleNodeStart : -kBrambleNodeStart;
        problems.push_back(problem);
      }
    }
  }
  return problems;
}

std::string Describe(const Problem& problem) {
  return host::ToPositionString(problem.position) + " side " + std::to_string(problem.side);
}

// A search called with `bound` returns the true value, or a value between
// the bound and the true value when the true value reaches the bound.
void ExpectBoundedResult(int result, int truth, int side, int bound, const std::string& what) {
  // With side 1, truth 6 and bound 3, results from 3 to 6 pass; with side -1, truth -5 and bound
  // -2, results from -5 to -2 pass. A truth equal to the bound leaves one accepted value.
  if (side == 1 && truth >= bound) {
    EXPECT_GE(result, bound) << what;
    EXPECT_LE(result, truth) << what;
  } else if (side != 1 && truth <= bound) {
    EXPECT_LE(result, bound) << what;
    EXPECT_GE(result, truth) << what;
  } else {
    EXPECT_EQ(result, truth) << what;
  }
}

// The searches work on the board and the list in place and must hand both
// back unchanged.
void ExpectHandedBack(const BrambleBoard& board, const CandidateList& list, const Problem& p) {
  // The comparison covers the whole structs, so list entries beyond `count` must be unchanged too.
  EXPECT_EQ(std::memcmp(&board, &p.board, sizeof board), 0) << Describe(p);
  EXPECT_EQ(std::memcmp(&list, &p.list, sizeof list), 0) << Describe(p);
}

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(BrambleExactSolve, FindsThePerfectBalanceUpToTenEmptySquares) {
  std::mt19937 rng(77);
  for (const Problem& p : Problems(1000, 4, 0, 10)) {
    const int truth = bramble_test::PerfectBalance(p.position, p.bramble);
    BrambleBoard board = p.board;
    CandidateList list = p.list;
    EXPECT_EQ(BrambleExactSolve(&board, &list, p.side, p.open_bound, 0), truth) << Describe(p);
    ExpectHandedBack(board, list, p);
    // The remainder is 0 to 16, so the bound lies between 8 below the truth and 8 above it, which
    // exercises both cut-off and exact results.
    const int bound = truth + static_cast<int>(rng() % 17) - 8;
    ExpectBoundedResult(BrambleExactSolve(&board, &list, p.side, bound, 0), truth, p.side, bound,
                        Describe(p) + " bound " + std::to_string(bound));
  }
}

TEST(BrambleWinLossSolve, FindsTheRightSignUpToTenEmptySquares) {
  int stopped_early = 0;
  for (const Problem& p : Problems(2000, 4, 0, 10)) {
    const int truth = bramble_test::PerfectBalance(p.position, p.bramble);
    BrambleBoard board = p.board;
    CandidateList list = p.list;
    const int result = BrambleWinLossSolve(&board, &list, p.side, p.open_bound, 0);
    ExpectHandedBack(board, list, p);
    // The search may stop once the winner is settled, so the size of the result can differ from
    // the true balance and just the signs are compared.
    EXPECT_EQ(Sign(result), Sign(truth)) << Describe(p) << " result " << result;
    stopped_early += result != truth;
  }
  // The extra cut-offs did fire somewhere, so the margins were really cut.
  EXPECT_GT(stopped_early, 0);
}

TEST(BrambleMidgameSearch, MatchesPlainMinimaxWithPassesAndGameEnds) {
  std::mt19937 rng(99);
  int game_ends = 0;
  for (int plies = 1; plies <= 4; ++plies) {
    // Depth becomes `plies` and the search below starts at depth 0, so it looks as far ahead as
    // the reference.
    const bramble_test::SettingsGuard settings(plies, 13, 13);
    for (const Problem& p : Problems(3000 + plies, 1, 1, 28)) {
      const int truth = bramble_test::MidgameMinimax(p.position, p.bramble, plies);
      // A drawn game scores 0, which an evaluation can also give, so draws are left out of this
      // count.
      game_ends += truth == 9999 || truth == -9999;
      BrambleBoard board = p.board;
      CandidateList list = p.list;
      EXPECT_EQ(BrambleMidgameSearch(&board, &list, p.side, p.open_bound, 0, 0), truth)
          << Describe(p) << " plies " << plies;
      ExpectHandedBack(board, list, p);
      const int bound = truth + static_cast<int>(rng() % 41) - 20;
      ExpectBoundedResult(BrambleMidgameSearch(&board, &list, p.side, bound, 0, 0), truth, p.side,
                          bound, Describe(p) + " bound " + std::to_string(bound));
    }
  }
  EXPECT_GT(game_ends, 0);
}

// Depth counts from the caller's depth: a node at depth Depth is a leaf.
TEST(BrambleMidgameSearch, EvaluatesWhenTheDepthReachesTheSetting) {
  const bramble_test::SettingsGuard settings(3, 13, 13);
  for (const Problem& p : Problems(4000, 3, 20, 20)) {
    BrambleBoard board = p.board;
    CandidateList list = p.list;
    // Starting at depth 1 with Depth at 3 leaves 3 - 1 = 2 plies for the reference.
    EXPECT_EQ(BrambleMidgameSearch(&board, &list, p.side, p.open_bound, 1, 0),
              bramble_test::MidgameMinimax(p.position, p.bramble, 2))
        << Describe(p);
  }
}

TEST(BrambleMidgameSearch, ScoresAFinishedGameByItsWinner) {
  const struct {
    bramble_test::Picture picture;
    int score;
  } cases[] = {
      {{"XXXX....", "........", "........", "........", "........", "........", "........",
        "......OO"},
       9999},
      {{"XX......", "........", "........", "........", "........", "........", "........",
        ".....OOO"},
       -9999},
      {{"XX......", "........", "........", "........", "........", "........", "........",
        "......OO"},
       0},
  };
  // Neither side can flip anything in these pictures. Starting at depth 1 of 5 leaves room for
  // both passes before a leaf would be evaluated.
  const bramble_test::SettingsGuard settings(5, 13, 13);
  for (const auto& c : cases) {
    BrambleBoard board = bramble_test::BoardFromPicture(c.picture);
    CandidateList list = EmptySquares(board);
    // Scores are from Bramble's side, so the expected value is the same whoever is to move.
    for (int side : {1, -1}) {
      EXPECT_EQ(BrambleMidgameSearch(&board, &list, side, side * kBrambleNodeStart, 1, 0), c.score);
    }
  }
}

}  // namespace
