// The two faults Ember must survive: a node allocation that fails, and colour
// codes other than 1 and 2, with which a side without moves used to pass to
// the other for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "ember/ember_instrumentation.h"
#include "ember/ember_think.h"
#include "tests/ember/ember_boards.h"
#include "tests/support/random_games.h"

namespace {

using ember_test::Answer;
using ember_test::Board;
using ember_test::Diagram;
using ember_test::FromPosition;
using ember_test::GameSquare;
using ember_test::SquareName;
using ember_test::Think;

class AllocationFailure : public testing::TestWithParam<int64_t> {
 protected:
  void SetUp() override { ResetEmberNodeCounters(); }
  void TearDown() override { FailEmberAllocationsAfter(-1); }
};

// Fails after the given number of node allocations: in the root list, just
// after it, deep in the first subtree, late in the search.
TEST_P(AllocationFailure, AnswersALegalMoveAndFreesEveryNode) {
  // A midgame position (depth 3) and an endgame one (depth 10).
  std::vector<game::Position> positions = test_support::RandomPlayablePositions(5, 1);
  positions.push_back(test_support::RandomPositionsWithEmpties(6, 1, 9)[0]);
  positions.push_back(game::StartPosition());
  for (const game::Position& p : positions) {
    const uint8_t own = p.to_move == game::Colour::Black ? 1 : 2;
    FailEmberAllocationsAfter(GetParam());
    const Answer answer = Think(FromPosition(p), own, 3 - own);
    EXPECT_EQ(EmberCounters.live, 0);
    const uint64_t moves = game::LegalMoves(p);
    if (answer.remark == "OUT OF MEMORY") {
      if (moves) {
        ASSERT_GE(answer.x, 0);
        EXPECT_TRUE(moves & game::SquareBit(GameSquare(8 * answer.x + answer.y)))
            << SquareName(answer.x, answer.y);
      } else {
        EXPECT_EQ(answer.x, -1);
        EXPECT_EQ(answer.y, -1);
      }
    } else {
      // The search needed fewer nodes than allowed.
      EXPECT_EQ(answer.remark.rfind("STATE(", 0), 0u) << answer.remark;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, AllocationFailure, testing::Values(0, 1, 3, 4, 5, 40, 2000));

TEST(AllocationFailureAnswer, IsTheFirstLegalSquareWhenNothingWasSearched) {
  // At the start no root node was searched through: c4, the first legal
  // square in a1, a2, ..., h8 order.
  for (int64_t count : {0, 2, 4}) {
    FailEmberAllocationsAfter(count);
    const Answer answer = Think(FromPosition(game::StartPosition()), 1, 2);
    EXPECT_EQ(SquareName(answer.x, answer.y), "c4") << count;
    EXPECT_EQ(answer.remark, "OUT OF MEMORY");
  }
  // The root list (4 nodes) and the subtree of f5, its head (3 + 14 + 61
  // nodes): once f5 is searched through it is the best move so far.
  for (int64_t count : {81, 82}) {
    FailEmberAllocationsAfter(count);
    const Answer answer = Think(FromPosition(game::StartPosition()), 1, 2);
    EXPECT_EQ(answer.remark, "OUT OF MEMORY");
    EXPECT_EQ(SquareName(answer.x, answer.y), count == 82 ? "f5" : "c4");
  }
  Answer answer;

  // The next call searches normally again.
  FailEmberAllocationsAfter(-1);
  answer = Think(FromPosition(game::StartPosition()), 1, 2);
  EXPECT_EQ(SquareName(answer.x, answer.y), "c4");
  EXPECT_EQ(answer.remark.rfind("STATE(", 0), 0u);
}

TEST(AllocationFailureAnswer, IsNoMoveWhenTheOwnColourMustPass) {
  // Colour 1 cannot move, colour 2 can: the search goes on for colour 2.
  const Board board = Diagram({"21......"});
  FailEmberAllocationsAfter(0);
  const Answer answer = Think(board, 1, 2);
  FailEmberAllocationsAfter(-1);
  EXPECT_EQ(SquareName(answer.x, answer.y), "none");
  EXPECT_EQ(answer.remark, "OUT OF MEMORY");
}

struct CodesCase {
  const char* name;
  Board board;
  int own;
  int opp;
  const char* move;
  const char* remark;
};

void PrintTo(const CodesCase& c, std::ostream* os) { *os << c.name; }

class ForeignColourCodes : public testing::TestWithParam<CodesCase> {};

TEST_P(ForeignColourCodes, ASearchWhereBothSidesPassEnds) {
  const CodesCase& c = GetParam();
  ResetEmberNodeCounters();
  const Answer answer = Think(c.board, c.own, c.opp);
  EXPECT_EQ(SquareName(answer.x, answer.y), c.move);
  EXPECT_EQ(answer.remark, c.remark);
  EXPECT_EQ(EmberCounters.live, 0);
}

// Colour 1 can move on d1, b3 and d3; neither 0 nor 2 can.
const Board kOnlyColour1Moves = Diagram({"212.....", "222....."});

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignColourCodes,
    testing::Values(
        // Codes 3 and 4 on a board of 1 and 2: neither 3 nor 4 can move while
        // 1 and 2 can.  No own or opponent discs: a draw.
        CodesCase{"codes_3_4_on_the_start", FromPosition(game::StartPosition()), 3, 4, "none",
                  "STATE(-9936)"},
        // Code 3 takes c1 (turning b1), then neither 3 nor 4 can move while
        // 1 and 2 can on row 8.
        CodesCase{"codes_3_4_after_a_move",
                  Diagram({"31......", "........", "........", "........", "........", "........",
                           "........", ".....12."}),
                  3, 4, "c1", "STATE(9938)"},
        // Codes 0 and 2: 58 cells of code 0 against 5 discs of code 2.
        CodesCase{"codes_0_2", kOnlyColour1Moves, 0, 2, "none", "STATE(9993)"},
        CodesCase{"codes_2_0", kOnlyColour1Moves, 2, 0, "none", "STATE(-9994)"},
        // The same code twice: colour 1 cannot move but colour 2 can.
        CodesCase{"code_1_twice", Diagram({"21......"}), 1, 1, "none", "STATE(-9936)"},
        CodesCase{"code_2_twice_moves_first", Diagram({"21......"}), 2, 2, "c1", "STATE(-9936)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A colour code of 0 makes the empty cells count as that colour's discs;
// the nearly empty board must still get the short search, not the ten-ply one.
TEST(ColourCodeZero, NearlyEmptyBoardGetsTheShortSearch) {
  Board board{};
  const uint8_t cells[] = {2, 1, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 1, 1, 2, 1};
  std::copy(std::begin(cells), std::end(cells), board.begin());
  for (const auto& [own, opp] : {std::pair{0, 0}, std::pair{0, 2}, std::pair{1, 0}}) {
    ResetEmberNodeCounters();
    const Answer answer = Think(board, own, opp);
    EXPECT_LT(EmberCounters.built, 1000000u) << own << " " << opp;
    EXPECT_EQ(EmberCounters.live, 0);
    EXPECT_EQ(answer.remark.rfind("STATE(", 0), 0u) << answer.remark;
  }
}

TEST(MissingArguments, AreAnsweredWithoutAMove) {
  const Board board = FromPosition(game::StartPosition());
  int32_t x = 5, y = 5;
  EXPECT_STREQ(EmberThink(nullptr, 2, 1, &x, &y), "NO BOARD");
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  x = 5;
  EXPECT_STREQ(EmberThink(board.data(), 2, 1, &x, nullptr), "NO BOARD");
  EXPECT_EQ(x, -1);
  EXPECT_STREQ(EmberThink(board.data(), 2, 1, nullptr, nullptr), "NO BOARD");
}

}  // namespace
