// The table-driven line pass and evaluation against the plain ones.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kite/kite_bitboard.h"
#include "kite/kite_evaluation.h"
#include "tests/kite/kite_boards.h"
#include "tests/support/random_games.h"

namespace {

struct WorkCells {
  int8_t marks[kRvsBoardCells];
  int8_t minus_reach[kRvsBoardCells];
};

WorkCells PlayingSquares() {
  WorkCells cells{};
  for (int index = 10; index <= 80; ++index) {
    if (index % 9 == 0) continue;
    cells.marks[index] = Marks[index];
    cells.minus_reach[index] = MinusReach[index];
  }
  return cells;
}

// Marks and MinusReach on the playing squares after each line pass.
void ExpectSameLinePass(const RvsBoard& board) {
  BeginEvaluation(&board);
  MarkLines();
  const WorkCells plain = PlayingSquares();
  uint64_t plus;
  uint64_t minus;
  kite::SplitBoard(&board, &plus, &minus);
  std::memset(Marks, 0x55, sizeof Marks);  // stale values must not show through
  std::memset(MinusReach, 0x55, sizeof MinusReach);
  MarkLinesByTable(plus, minus);
  const WorkCells table = PlayingSquares();
  for (int index = 10; index <= 80; ++index) {
    ASSERT_EQ(table.marks[index], plain.marks[index])
        << "Marks at " << index << " of " << kite_test::ToPositionString(board, '*');
    ASSERT_EQ(table.minus_reach[index], plain.minus_reach[index])
        << "MinusReach at " << index << " of " << kite_test::ToPositionString(board, '*');
  }
}

// Every content of every diagonal length on the diagonal that ends at H8,
// the rest of the board random.
TEST(MarkLinesByTable, EveryLineContentOfEveryLength) {
  std::mt19937 rng(5);
  for (int length = 3; length <= 8; ++length) {
    int codes = 1;
    for (int i = 0; i < length; ++i) codes *= 3;
    for (int code = 0; code < codes; ++code) {
      RvsBoard board;
      ResetBoard(&board);
      for (int index = 10; index <= 80; ++index) {
        if (index % 9 != 0)
          board.cells[index] = static_cast<int8_t>(static_cast<int>(rng() % 3) - 1);
      }
      int rest = code;
      for (int i = 0; i < length; ++i) {
        const int digit = rest % 3;
        rest /= 3;
        // Down-right diagonal starting in row 1 at column 9 - length.
        board.cells[RvsSquareIndex(9 - length + i, 1 + i)] = static_cast<int8_t>(digit == 0   ? 0
                                                                                 : digit == 1 ? 1
                                                                                              : -1);
      }
      ExpectSameLinePass(board);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(MarkLinesByTable, PositionsFromGames) {
  for (const game::Position& p : test_support::RandomPlayablePositions(41, 3000)) {
    ExpectSameLinePass(kite_test::FromSideToMove(p));
    if (HasFatalFailure()) return;
  }
}

// A board of random cells, its share of empty squares itself random.
RvsBoard RandomCellsBoard(std::mt19937& rng) {
  const unsigned empty_share = rng() % 100;
  RvsBoard board;
  ResetBoard(&board);
  for (int index = 10; index <= 80; ++index) {
    if (index % 9 == 0 || rng() % 100 < empty_share) continue;
    board.cells[index] = rng() % 2 ? 1 : -1;
  }
  return board;
}

struct SquareSums {
  int32_t settled;
  int32_t plus_mobility;
  int32_t minus_mobility;
  int32_t plus_frontier;
  int32_t minus_frontier;
};

SquareSums Accumulated() {
  return {SettledBalance, PlusMobility, MinusMobility, PlusFrontier, MinusFrontier};
}

// Each sum of the square terms in bit order against the plain passes', so
// that a fault in one term cannot hide behind another.
TEST(ScoreSquaresByBit, EverySumEqualsThePlainPasses) {
  std::mt19937 rng(78);
  std::vector<RvsBoard> boards;
  for (const game::Position& p : test_support::RandomPlayablePositions(43, 2000)) {
    boards.push_back(kite_test::FromSideToMove(p));
  }
  for (int n = 0; n < 8000; ++n) boards.push_back(RandomCellsBoard(rng));
  for (const RvsBoard& board : boards) {
    BeginEvaluation(&board);
    MarkLines();
    GradeSquares();
    SumMobility();
    SpreadFrontier();
    SumFrontier();
    const SquareSums plain = Accumulated();
    uint64_t plus;
    uint64_t minus;
    kite::SplitBoard(&board, &plus, &minus);
    const std::string text = kite_test::ToPositionString(board, '*');
    // The target's own form (SSE2 registers where it has them) and the
    // loops of every target.
    for (auto score : {ScoreSquaresByBit, ScoreSquaresByLoops}) {
      BeginEvaluation(&board);
      MarkLinesByTable(plus, minus);
      score(plus, minus);
      const SquareSums lanes = Accumulated();
      const char* form = score == ScoreSquaresByBit ? "by bit: " : "by loops: ";
      ASSERT_EQ(lanes.settled, plain.settled) << form << text;
      ASSERT_EQ(lanes.plus_mobility, plain.plus_mobility) << form << text;
      ASSERT_EQ(lanes.minus_mobility, plain.minus_mobility) << form << text;
      ASSERT_EQ(lanes.plus_frontier, plain.plus_frontier) << form << text;
      ASSERT_EQ(lanes.minus_frontier, plain.minus_frontier) << form << text;
    }
  }
}

TEST(EvaluateDiscs, EqualsThePlainEvaluation) {
  std::mt19937 rng(77);
  int compared = 0;
  // Positions from games, and boards of random cells with every density of
  // discs, which reach the 8-bit wrap-around of the crowds more often.
  for (const game::Position& p : test_support::RandomPlayablePositions(42, 5000)) {
    const RvsBoard board = kite_test::FromSideToMove(p);
    uint64_t plus;
    uint64_t minus;
    kite::SplitBoard(&board, &plus, &minus);
    ASSERT_EQ(EvaluateDiscs(plus, minus), EvaluatePosition(&board))
        << kite_test::ToPositionString(board, '*');
    ++compared;
  }
  for (int n = 0; n < 20000; ++n) {
    const RvsBoard board = RandomCellsBoard(rng);
    uint64_t plus;
    uint64_t minus;
    kite::SplitBoard(&board, &plus, &minus);
    ASSERT_EQ(EvaluateDiscs(plus, minus), EvaluatePosition(&board))
        << kite_test::ToPositionString(board, '*');
    ++compared;
  }
  EXPECT_EQ(compared, 25000);
}

}  // namespace
