// EvaluateNode: mobility, discs, X-squares, edge runs and corners.
#include "ember/ember_evaluate.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ember/ember_colours.h"
#include "tests/ember/ember_boards.h"

namespace {

using ember_test::Board;
using ember_test::Cell;

// A board from the squares of each colour.
Board Squares(std::initializer_list<const char*> own, uint8_t own_code,
              std::initializer_list<const char*> opp, uint8_t opp_code) {
  Board board{};
  for (const char* s : own) board[Cell(s)] = own_code;
  for (const char* s : opp) board[Cell(s)] = opp_code;
  return board;
}

int32_t Evaluate(const Board& board, uint8_t own, uint8_t opp) {
  EmberOwnColour = own;
  EmberOpponentColour = opp;
  SuccessorNode node{};
  std::memcpy(node.board, board.data(), sizeof node.board);
  return EvaluateNode(&node);
}

struct EvaluationCase {
  const char* name;
  Board board;
  uint8_t own;
  uint8_t opp;
  int32_t score;
};

void PrintTo(const EvaluationCase& c, std::ostream* os) { *os << c.name; }

class EvaluateNodeTest : public testing::TestWithParam<EvaluationCase> {};

TEST_P(EvaluateNodeTest, Scores) {
  const EvaluationCase& c = GetParam();
  EXPECT_EQ(Evaluate(c.board, c.own, c.opp), c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluateNodeTest,
    testing::Values(
        // M = -2, D = 7, X = +2 (g2 held by the opponent, h1 empty),
        // E = 5 (a1 towards h1: 3, towards a8: 2), K = 1.
        EvaluationCase{"corner_a1_with_runs",
                       Squares({"a1", "a2", "b1", "b7", "c1", "d4", "e5"}, 1,
                               {"a3", "d1", "d5", "e4", "g2", "g7"}, 2),
                       1, 2, 335},
        // M = -2, D = 6, X = -2 (b2 own with a1 empty), E = 3 (a8 towards h8:
        // 1, towards a1: 2), K = 1.
        EvaluationCase{
            "corner_a8_and_own_x_square",
            Squares({"a7", "a8", "b1", "b2", "d4", "e5"}, 1, {"a6", "b3", "d5", "e4"}, 2), 1, 2,
            194},
        // Own colour 2: the opponent can play on four squares, the own colour
        // on four others (M = -4), one own disc gives D = -999.
        EvaluationCase{"one_own_disc", Squares({"d4"}, 2, {"c5", "d5", "e4", "e5"}, 1), 2, 1, -993},
        // The whole first row: runs stop after eight cells (a1 towards h1: 8,
        // h1 towards a1: 8, a1 and h1 towards row 8: 1 each), K = 2, D = 8.
        EvaluationCase{"full_edge",
                       Squares({"a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1"}, 1, {}, 2), 1, 2,
                       8 + 50 * 18 + 50 * 2 + 10},
        // The opponent's corner h8 with runs h8 towards a8 (2) and towards h1
        // (3) counts against the own colour; its g7 is not an X-square then.
        EvaluationCase{"opponent_corner",
                       Squares({"a4", "b4"}, 1, {"h8", "g8", "h7", "h6", "g7"}, 2), 1, 2,
                       0 + 2 - 50 * 5 - 50 + 10},
        // A square where both sides can play counts -2 only: a1 (own via b1,
        // the opponent via a2), plus the opponent's d1 and the own colour's a4.
        EvaluationCase{"both_can_play", Squares({"c1", "a2"}, 1, {"b1", "a3"}, 2), 1, 2,
                       -2 - 2 + 1 + 2 + 10}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
