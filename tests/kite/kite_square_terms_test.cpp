/*
 * Checks the board evaluation on whole positions and then pass by pass. EvaluatePosition returns
 * the score and leaves its accumulators in globals, which the tests read straight after the call.
 * The pass tests start with BeginEvaluation, fill Marks through MarkLines or by hand after
 * ClearWorkArrays, and then run the grading, spreading or summing pass under test. The passes
 * share those global arrays and partly work in place, so each intermediate value has to be checked
 * before the next pass runs.
 */
#include <gtest/gtest.h>

#include <random>

#include "kite/kite_evaluation.h"
#include "tests/kite/kite_boards.h"

namespace {

using kite_test::Put;
using kite_test::Square;

// The order of the fields matters: the cases below fill them by position.
struct Terms {
  int plus_mobility;
  int minus_mobility;
  int plus_frontier;
  int minus_frontier;
  int settled_balance;
  int corner_score;
  int evaluation;
};

struct TermsCase {
  const char* name;
  RvsBoard board;
  Terms terms;
};

// No move is played here, so the disc that D3 turns, D4, is set by hand as well.
RvsBoard AfterD3() {
  RvsBoard board = kite_test::StartBoard();
  Put(board, "D3", 1);
  Put(board, "D4", 1);
  return board;
}

RvsBoard ExchangedStart() {
  const RvsBoard start = kite_test::StartBoard();
  RvsBoard board;
  CopyBoardForSide(&start, &board, -1);
  return board;
}

RvsBoard NoDiscs() {
  RvsBoard board;
  ResetBoard(&board);
  return board;
}

// The last case shows how the terms combine: mobility counts for a side and frontier against it,
// so (188 - 296) - (1133 - 370) = -871.
TEST(EvaluatePosition, AccumulatorsOfWorkedPositions) {
  const TermsCase cases[] = {
      {"no discs", NoDiscs(), {0, 0, 0, 0, 0, 0, 0}},
      {"starting position", kite_test::StartBoard(), {356, 356, 702, 702, 0, 0, 0}},
      {"starting position, colours exchanged", ExchangedStart(), {356, 356, 702, 702, 0, 0, 0}},
      {"after D3", AfterD3(), {188, 296, 1133, 370, 0, 0, -871}},
  };
  for (const TermsCase& c : cases) {
    EXPECT_EQ(EvaluatePosition(&c.board), c.terms.evaluation) << c.name;
    EXPECT_EQ(PlusMobility, c.terms.plus_mobility) << c.name;
    EXPECT_EQ(MinusMobility, c.terms.minus_mobility) << c.name;
    EXPECT_EQ(PlusFrontier, c.terms.plus_frontier) << c.name;
    EXPECT_EQ(MinusFrontier, c.terms.minus_frontier) << c.name;
    EXPECT_EQ(SettledBalance, c.terms.settled_balance) << c.name;
    EXPECT_EQ(CornerScore, c.terms.corner_score) << c.name;
  }
}

TEST(EvaluatePosition, FullBoardsCountDiscsAndCorners) {
  // A fixed seed gives the same 50 boards on each run.
  std::mt19937 rng(7);
  for (int n = 0; n < 50; ++n) {
    RvsBoard board;
    ResetBoard(&board);
    int discs = 0;
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        const int8_t colour = (rng() % 3 == 0) ? -1 : 1;
        board.cells[RvsSquareIndex(column, row)] = colour;
        discs += colour;
      }
    }
    int corners = 0;
    for (const char* corner : {"A1", "H1", "A8", "H8"}) corners += board.cells[Square(corner)];
    // With no empty square left, discs and corners alone decide the score: a disc balance of 20
    // and a corner balance of 2 give 100 * 20 + 250 * 2 = 2500.
    EXPECT_EQ(EvaluatePosition(&board), 100 * discs + 250 * corners);
    EXPECT_EQ(PlusMobility + MinusMobility + PlusFrontier + MinusFrontier, 0);
    EXPECT_EQ(SettledBalance, discs);
  }
}

TEST(GradeSquares, TheSmallerTheCaptureWeightTheHigherTheGrade) {
  // D4 collects the highest capture weight, 6: row, column and two diagonals.
  RvsBoard board = kite_test::Picture({"--------", "-*-*-*--", "--000---", "-*0-----", "--------",
                                       "--------", "--------", "--------"});
  BeginEvaluation(&board);
  MarkLines();
  ASSERT_EQ(Marks[Square("D4")], 6);
  // GradeSquares overwrites the weight in Marks with the grade, so the weight must be checked
  // first. Both examples fit 9 minus the weight: 6 becomes 3 and 1 becomes 8.
  GradeSquares();
  EXPECT_EQ(Marks[Square("D4")], 3);

  const RvsBoard start = kite_test::StartBoard();
  BeginEvaluation(&start);
  MarkLines();
  ASSERT_EQ(Marks[Square("C4")], 1);
  GradeSquares();
  EXPECT_EQ(Marks[Square("C4")], 8);
  // C5 is the matching square for colour -1, whose grades are read from MinusReach instead of
  // Marks.
  EXPECT_EQ(MinusReach[Square("C5")], 8);
}

TEST(SumMobility, CrowdWrapsAroundPast127) {
  // D4 and its eight neighbours all of grade 8 for colour 1: D4's crowd is
  // 4 * 14 + 4 * 21 = 140, which reads back as -116.
  RvsBoard board = NoDiscs();
  BeginEvaluation(&board);
  ClearWorkArrays();
  const int d4 = Square("D4");
  // Neighbouring rows lie 9 apart in the index, so 9 steps vertically and 8 or 10 diagonally.
  // Weight 1 becomes grade 8.
  for (int offset : {-10, -9, -8, -1, 0, 1, 8, 9, 10}) Marks[d4 + offset] = 1;
  GradeSquares();
  EXPECT_EQ(PlusCrowd[d4], -116);
  // D4's own term: its weight 7 + 12 * 8 + 116.
  for (int offset : {-10, -9, -8, -1, 1, 8, 9, 10}) Marks[d4 + offset] = 0;
  // The crowd was stored by GradeSquares, so clearing the neighbours removes their own terms but
  // not D4's crowd. The crowd is subtracted, so -116 adds 116.
  SumMobility();
  EXPECT_EQ(PlusMobility, 7 + 96 + 116);
  EXPECT_EQ(MinusMobility, 0);
}

TEST(SumFrontier, CrowdWrapsAroundPast127) {
  // Discs of colour 1 on D4 and its neighbours, the neighbours with frontier
  // value 40: D4's crowd is 4 * 44 + 4 * 22 = 264, which reads back as 8.
  RvsBoard board = kite_test::Picture({"--------", "--------", "--***---", "--***---", "--***---",
                                       "--------", "--------", "--------"});
  BeginEvaluation(&board);
  ClearWorkArrays();
  const int d4 = Square("D4");
  for (int offset : {-10, -9, -8, -1, 1, 8, 9, 10}) MinusReach[d4 + offset] = 40;
  MinusReach[d4] = 20;
  SpreadFrontier();
  EXPECT_EQ(PlusCrowd[d4], 8);
  // D4's own term: its weight 14 + 10 * 20 - 8 + 6.
  for (int offset : {-10, -9, -8, -1, 1, 8, 9, 10}) MinusReach[d4 + offset] = 0;
  // As above, the crowd from SpreadFrontier outlives the cleared neighbours, and the wrapped 8 is
  // subtracted rather than 264.
  SumFrontier();
  EXPECT_EQ(PlusFrontier, 14 + 200 - 8 + 6);
  EXPECT_EQ(MinusFrontier, 0);
}

TEST(GradeSquares, OpenDiscWithoutAnExposedSideIsNeitherSettledNorFrontier) {
  // C1 is the middle of the open run B1-D1 and borders no empty stretch.
  RvsBoard board = kite_test::Picture({"-***----", "********", "--------", "--------", "--------",
                                       "--------", "--------", "--------"});
  BeginEvaluation(&board);
  MarkLines();
  ASSERT_EQ(Marks[Square("C1")], MARK_OPEN);
  GradeSquares();
  EXPECT_EQ(MinusReach[Square("C1")], 0);
  // C2 is the only settled disc: every scanned line through it starts with
  // a run of row 1 and row 2.
  EXPECT_EQ(SettledBalance, 1);
  // B1 touches the empty A1, so unlike C1 it gets a frontier value.
  EXPECT_EQ(MinusReach[Square("B1")], 6 + Marks[Square("B1")]);
}

}  // namespace
