// Ember's successor lists, search and think: list order, tie-breaks, depth,
// passes, game-end scores and the remark.
#include "ember/ember_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ember/ember_colours.h"
#include "ember/ember_instrumentation.h"
#include "ember/ember_move_scores.h"
#include "ember/ember_successors.h"
#include "ember/ember_think.h"
#include "host/plugins/rvs_codec.h"
#include "tests/ember/ember_boards.h"
#include "tests/support/random_games.h"

namespace {

using ember_test::Answer;
using ember_test::Board;
using ember_test::Cell;
using ember_test::Diagram;
using ember_test::FromPosition;
using ember_test::GameSquare;
using ember_test::SquareName;
using ember_test::Think;

std::string Remark(int score) { return "STATE(" + std::to_string(score) + ")"; }

// The codes of the host board: black 1, white 2.
uint8_t CodeToMove(const game::Position& p) { return p.to_move == game::Colour::Black ? 1 : 2; }

class EmberSearch : public testing::Test {
 protected:
  void SetUp() override { ResetEmberNodeCounters(); }
  // Every list is freed by the call that built it.
  void TearDown() override { EXPECT_EQ(EmberCounters.live, 0); }
};

TEST_F(EmberSearch, SuccessorListRunsFromTheLargestCellIndexDown) {
  const Board start = FromPosition(game::StartPosition());
  SuccessorNode* list = nullptr;
  ASSERT_EQ(BuildSuccessors(start.data(), 1, &list), 4);
  std::vector<std::string> squares;
  for (const SuccessorNode* node = list; node; node = node->next) {
    squares.push_back(SquareName(node->x, node->y));
    game::Position expected = game::StartPosition();
    ASSERT_TRUE(game::Play(expected, GameSquare(8 * node->x + node->y)));
    EXPECT_EQ(Board(std::to_array(node->board)), FromPosition(expected)) << squares.back();
  }
  EXPECT_EQ(squares, (std::vector<std::string>{"f5", "e6", "d3", "c4"}));
  FreeSuccessors(list);

  EXPECT_EQ(BuildSuccessors(Diagram({"1......2"}).data(), 1, &list), 0);
  EXPECT_EQ(list, nullptr);
}

// All four first moves are equal by symmetry: the smallest cell index, c4
// (19) rather than d3 (26), wins at a maximising and at a minimising node.
TEST_F(EmberSearch, EqualValuesGoToTheSmallestCellIndex) {
  const Board start = FromPosition(game::StartPosition());
  const Answer answer = Think(start, 1, 2);
  EXPECT_EQ(SquareName(answer.x, answer.y), "c4");

  EmberOwnColour = 2;
  EmberOpponentColour = 1;
  int score = 0;
  const EmberMove move = MinimaxSearch(start.data(), 1, 1, &score);
  EXPECT_EQ(SquareName(move.x, move.y), "c4");
}

// Nodes that Ember builds: one per legal move at every searched position; a
// pass keeps the depth; nothing is built below depth 0.
uint64_t TreeNodes(const game::Position& p, int depth) {
  const uint64_t moves = game::LegalMoves(p);
  if (!moves) {
    if (game::GameOver(p)) return 0;
    game::Position passed = p;
    game::Pass(passed);
    return TreeNodes(passed, depth);
  }
  uint64_t nodes = 0;
  for (int square : game::Squares(moves)) {
    ++nodes;
    if (depth > 0) {
      game::Position child = p;
      game::Play(child, square);
      nodes += TreeNodes(child, depth - 1);
    }
  }
  return nodes;
}

TEST_F(EmberSearch, MidgameSearchSeesFourPlies) {
  // 4 + 12 + 56 + 244 positions after one to four plies from the start.
  Think(FromPosition(game::StartPosition()), 1, 2);
  EXPECT_EQ(EmberCounters.built, 316u);

  for (const game::Position& p : test_support::RandomPlayablePositions(4, 12)) {
    if (game::CountDiscs(p.black | p.white) >= 54) continue;
    ResetEmberNodeCounters();
    Think(FromPosition(p), CodeToMove(p), 3 - CodeToMove(p));
    EXPECT_EQ(EmberCounters.built, TreeNodes(p, 3)) << host::ToPositionString(p);
  }
}

TEST_F(EmberSearch, DepthGrowsToTenFrom54Discs) {
  for (int empties : {11, 10}) {
    const game::Position p = test_support::RandomPositionsWithEmpties(54, 1, empties)[0];
    ResetEmberNodeCounters();
    Think(FromPosition(p), CodeToMove(p), 3 - CodeToMove(p));
    EXPECT_EQ(EmberCounters.built, TreeNodes(p, empties == 11 ? 3 : 10)) << empties;
  }
}

// Ember's score of a finished game from the side of `own`.
int FinalScore(const game::Position& p, game::Colour own) {
  const int mine = game::DiscCount(p, own);
  const int theirs = game::DiscCount(p, game::Opponent(own));
  if (mine > theirs) return 9935 + mine;
  if (mine == theirs) return -9936;
  return mine - 9999;
}

// Exact minimax value for `own`, independent of Ember's board and lists.
int Solve(const game::Position& p, game::Colour own) {
  const uint64_t moves = game::LegalMoves(p);
  if (!moves) {
    if (game::GameOver(p)) return FinalScore(p, own);
    game::Position passed = p;
    game::Pass(passed);
    return Solve(passed, own);
  }
  const bool maximising = p.to_move == own;
  int best = maximising ? -10000 : 10000;
  for (int square : game::Squares(moves)) {
    game::Position child = p;
    game::Play(child, square);
    const int value = Solve(child, own);
    best = maximising ? std::max(best, value) : std::min(best, value);
  }
  return best;
}

TEST_F(EmberSearch, EndgameIsSolvedExactly) {
  for (int empties = 4; empties <= 9; ++empties) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(700 + empties, 3, empties)) {
      const game::Colour own = p.to_move;
      const Answer answer = Think(FromPosition(p), CodeToMove(p), 3 - CodeToMove(p));
      EXPECT_EQ(answer.remark, Remark(Solve(p, own))) << host::ToPositionString(p);

      // The move: the best one with the smallest cell index, or none.
      int best_cell = -1;
      int best = -10000;
      for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
          game::Position child = p;
          if (!game::Play(child, game::SquareIndex(x, y))) continue;
          const int value = Solve(child, own);
          if (value > best) {
            best = value;
            best_cell = 8 * x + y;
          }
        }
      }
      if (best_cell < 0) {
        EXPECT_EQ(answer.x, -1);
        EXPECT_EQ(answer.y, -1);
      } else {
        EXPECT_EQ(SquareName(answer.x, answer.y), SquareName(best_cell / 8, best_cell % 8))
            << host::ToPositionString(p);
      }
    }
  }
}

// EmberMoveScores: every legal move in cell index order, solved exactly
// where Ember solves (checked against Solve), and the best of them as
// EmberThink answers, in every depth band.
TEST_F(EmberSearch, MoveScoresAreTheRootsOwnAndTheBestIsThink) {
  for (int empties : {4, 9, 10, 11, 30, 56}) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(800 + empties, 3, empties)) {
      SCOPED_TRACE(host::ToPositionString(p));
      const Board board = FromPosition(p);
      EmberMoveScore scores[64];
      const int count = EmberMoveScores(board.data(), 3 - CodeToMove(p), CodeToMove(p), scores);
      ASSERT_EQ(count, game::CountDiscs(game::LegalMoves(p)));
      int best = 0;
      for (int i = 0; i < count; ++i) {
        const int cell = 8 * scores[i].move.x + scores[i].move.y;
        if (i > 0) EXPECT_LT(8 * scores[i - 1].move.x + scores[i - 1].move.y, cell);
        game::Position child = p;
        ASSERT_TRUE(game::Play(child, GameSquare(cell)));
        if (empties < 10) EXPECT_EQ(scores[i].score, Solve(child, p.to_move)) << cell;
        if (scores[i].score > scores[best].score) best = i;
      }
      if (count == 0) continue;
      const Answer answer = Think(board, CodeToMove(p), 3 - CodeToMove(p));
      EXPECT_EQ(answer.remark, Remark(scores[best].score));
      EXPECT_EQ(SquareName(answer.x, answer.y),
                SquareName(scores[best].move.x, scores[best].move.y));
    }
  }
}

struct EndCase {
  const char* name;
  Board board;
  const char* move;  // "none" for (-1, -1)
  const char* remark;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class GameEndTest : public EmberSearch, public testing::WithParamInterface<EndCase> {};

TEST_P(GameEndTest, ScoresTheFinalCount) {
  const EndCase& c = GetParam();
  const Answer answer = Think(c.board, 1, 2);
  EXPECT_EQ(SquareName(answer.x, answer.y), c.move);
  EXPECT_EQ(answer.remark, c.remark);
}

// a1 captures a2 and fills the board.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameEndTest,
    testing::Values(
        // 38 own discs, 25 opponent's: the own colour ends with 40.
        EndCase{"win_with_40",
                Diagram({".1111111", "21111111", "11111111", "11111111", "11111111", "22222222",
                         "22222222", "22222222"}),
                "a1", "STATE(9975)"},
        EndCase{"draw",
                Diagram({".1111111", "21111111", "11111111", "11111111", "22222222", "22222222",
                         "22222222", "22222222"}),
                "a1", "STATE(-9936)"},
        // 18 own discs: the own colour ends with 20.
        EndCase{"loss_with_20",
                Diagram({".1111111", "21111111", "11112222", "22222222", "22222222", "22222222",
                         "22222222", "22222222"}),
                "a1", "STATE(-9979)"},
        // A finished game is answered with no move and its final score.
        EndCase{"finished_win",
                Diagram({"11111111", "11111111", "11111111", "11111111", "11111111", "22222222",
                         "22222222", "22222222"}),
                "none", "STATE(9975)"},
        EndCase{"finished_with_empty_cells", Diagram({"1......2"}), "none", "STATE(-9936)"},
        EndCase{"finished_loss", Diagram({"2......1", "2"}), "none", "STATE(-9998)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmberSearch, APassKeepsTheDepth) {
  // Positions of random games in which the side to move must pass while the
  // other side can move, before the endgame depth.
  std::vector<game::Position> passes;
  std::mt19937 rng(11);
  while (passes.size() < 4) {
    game::Position p = game::StartPosition();
    while (game::CountDiscs(p.black | p.white) < 54 && !game::GameOver(p)) {
      const uint64_t moves = game::LegalMoves(p);
      if (!moves) {
        passes.push_back(p);
        game::Pass(p);
        continue;
      }
      const std::vector<int> squares = game::Squares(moves);
      game::Play(p, squares[rng() % squares.size()]);
    }
  }
  int checked = 0;
  for (const game::Position& stuck : passes) {
    const Board board = FromPosition(stuck);
    const uint8_t own = CodeToMove(stuck);
    const uint8_t opp = 3 - own;
    EmberOwnColour = own;
    EmberOpponentColour = opp;
    for (int depth = 0; depth <= 2; ++depth) {
      int passed = 0;
      int direct = 0;
      const EmberMove move = MinimaxSearch(board.data(), own, depth, &passed);
      MinimaxSearch(board.data(), opp, depth, &direct);
      EXPECT_EQ(move.x, -1);
      EXPECT_EQ(move.y, -1);
      EXPECT_EQ(passed, direct) << host::ToPositionString(stuck) << " depth " << depth;
    }
    // zug_think answers no move and the score of the opponent's best reply.
    int direct = 0;
    MinimaxSearch(board.data(), opp, 3, &direct);
    const Answer answer = Think(board, own, opp);
    EXPECT_EQ(SquareName(answer.x, answer.y), "none");
    EXPECT_EQ(answer.remark, Remark(direct));
    ++checked;
  }
  EXPECT_GE(checked, 3);
}

TEST_F(EmberSearch, ThinkLeavesTheBoardAndReusesTheRemarkBuffer) {
  const Board start = FromPosition(game::StartPosition());
  const Board copy = start;
  int32_t x = -7;
  int32_t y = -9;
  const char* first = EmberThink(start.data(), 2, 1, &x, &y);
  EXPECT_EQ(start, copy);
  EXPECT_EQ(std::string(first).rfind("STATE(", 0), 0u) << first;
  const Board finished = Diagram({"2......1", "2"});
  const char* second = EmberThink(finished.data(), 2, 1, &x, &y);
  EXPECT_EQ(second, first);
  EXPECT_STREQ(first, "STATE(-9998)");
}

TEST_F(EmberSearch, OnlyTheLowByteOfAColourCounts) {
  const Board start = FromPosition(game::StartPosition());
  const Answer plain = Think(start, 1, 2);
  const Answer wide = Think(start, 257, 258);
  EXPECT_EQ(SquareName(wide.x, wide.y), SquareName(plain.x, plain.y));
  EXPECT_EQ(wide.remark, plain.remark);
}

}  // namespace
