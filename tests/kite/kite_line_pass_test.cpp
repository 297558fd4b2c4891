/*
 * Checks the pass that marks discs and capture chances along the lines of the board, first one
 * ScanLine call at a time against a table of drawn lines, then MarkLines on whole boards. The
 * results land in the shared arrays Marks and MinusReach, so a test calls BeginEvaluation, then
 * the pass, and only then reads the cells. On random positions the marks are held against
 * PlayMove, and the last test evaluates the same boards in two orders to catch state left over
 * between evaluations.
 */
#include <gtest/gtest.h>

#include "game/game_board.h"
#include "kite/kite_evaluation.h"
#include "tests/kite/kite_boards.h"
#include "tests/support/random_games.h"

namespace {

using kite_test::Square;

// On an empty square Marks holds the capture weight of colour 1 and MinusReach that of colour -1;
// on a disc Marks holds flags and exposed sides. With weight 1 and frontier 8, "-*0-----" gives
// MinusReach 1 on the first square, where colour -1 would take the "*", Marks 1 on the fourth,
// where colour 1 would take the "0", and 1 + 2 + 8 = 11 on both discs.
struct LineCase {
  const char* name;
  // Board index of the first square: A1 is 10, H1 is 17, and one row down adds 9.
  int start;
  int step;
  int weight;
  // Counted once per exposed side: a lone open disc between two empty squares of a row gets 1 + 2
  // * 8 = 17.
  int frontier;
  const char* line;       // the line's eight squares from its start: "*", "0", "-"
  int8_t marks[8];        // Marks after the scan, along the line
  int8_t minus_reach[8];  // MinusReach after the scan, along the line
};

// Marks: 1 open, 2 attackable, plus 8 (rows) or 4 (diagonals) per exposed side.
const LineCase kLineCases[] = {
    {"stops at the first empty square after a run",
     10,
     1,
     1,
     8,
     "*0-000*-",
     {0, 11, 1, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"capture chances on both sides of a pair",
     10,
     1,
     1,
     8,
     "-*0-----",
     {0, 11, 11, 1, 0, 0, 0, 0},
     {1, 0, 0, 0, 0, 0, 0, 0}},
    {"leading run gets a frontier count only",
     10,
     1,
     1,
     8,
     "*-------",
     {8, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"run from an empty square to the wall",
     10,
     1,
     1,
     8,
     "--******",
     {0, 0, 8, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"a disc between two runs gets nothing",
     10,
     1,
     1,
     8,
     "-*0*----",
     {0, 11, 0, 11, 0, 0, 0, 0},
     {1, 0, 0, 0, 1, 0, 0, 0}},
    {"open run between empty squares ends the scan",
     10,
     1,
     1,
     8,
     "-*-0*-0-",
     {0, 17, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"full line of both colours",
     10,
     1,
     1,
     8,
     "**000*0*",
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"full line of one colour",
     10,
     1,
     1,
     8,
     "00000000",
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"column, read upside down",
     17,
     9,
     1,
     8,
     "-0*-----",
     {1, 11, 11, 0, 0, 0, 0, 0},
     {0, 0, 0, 1, 0, 0, 0, 0}},
    {"diagonal weights",
     10,
     10,
     2,
     4,
     "-*0-----",
     {0, 7, 7, 2, 0, 0, 0, 0},
     {2, 0, 0, 0, 0, 0, 0, 0}},
    {"diagonal towards the lower left",
     17,
     8,
     2,
     4,
     "0*------",
     {0, 7, 0, 0, 0, 0, 0, 0},
     {0, 0, 2, 0, 0, 0, 0, 0}},
};

TEST(ScanLine, MarksFrontierAndCaptureWeightsAlongOneLine) {
  for (const LineCase& c : kLineCases) {
    RvsBoard board;
    ResetBoard(&board);
    for (int i = 0; i < 8; ++i) {
      const char ch = c.line[i];
      // Start 17 with step 8 visits 17, 25 and so on to 73, which is H1 down to A8.
      board.cells[c.start + i * c.step] = ch == '*' ? 1 : ch == '0' ? -1 : 0;
    }
    BeginEvaluation(&board);
    // The expected zeros include squares past the point where the scan stops, so marks of the
    // previous case must be gone first.
    ClearWorkArrays();
    ScanLine(c.start, c.step, c.weight, c.frontier);
    for (int i = 0; i < 8; ++i) {
      const int square = c.start + i * c.step;
      EXPECT_EQ(Marks[square], c.marks[i]) << c.name << ", square " << i;
      EXPECT_EQ(MinusReach[square], c.minus_reach[i]) << c.name << ", square " << i;
    }
  }
}

TEST(MarkLines, CaptureWeightsCountRowsColumnsAndDiagonals) {
  // D4 can be taken by colour 1 along its row, its column and both diagonals.
  RvsBoard board = kite_test::Picture({"--------", "-*-*-*--", "--000---", "-*0-----", "--------",
                                       "--------", "--------", "--------"});
  BeginEvaluation(&board);
  MarkLines();
  // Row and column give 1 each and the two diagonals 2 each, so 6 is also the highest weight an
  // empty square can reach.
  EXPECT_EQ(Marks[Square("D4")], 6);
  EXPECT_EQ(MinusReach[Square("D4")], 0);
}

// The 31 on a centre disc is 3 for open and attackable, 8 for the row, 8 for the column, 4 for one
// diagonal and 2 * 4 for the other.
TEST(MarkLines, StartPosition) {
  const RvsBoard board = kite_test::StartBoard();
  BeginEvaluation(&board);
  MarkLines();
  // Every centre disc is attackable with one exposed side along its row, its
  // column and one diagonal, and two along the other diagonal.
  for (const char* disc : {"D4", "E4", "D5", "E5"}) EXPECT_EQ(Marks[Square(disc)], 31) << disc;
  // Each of these moves takes its disc along a row or column, hence weight 1: C4 takes D4 against
  // E4.
  for (const char* move : {"C4", "D3", "F5", "E6"}) {
    EXPECT_EQ(Marks[Square(move)], 1) << move;
    EXPECT_EQ(MinusReach[Square(move)], 0) << move;
  }
  for (const char* move : {"D6", "C5", "E3", "F4"}) {
    EXPECT_EQ(MinusReach[Square(move)], 1) << move;
    EXPECT_EQ(Marks[Square(move)], 0) << move;
  }
}

TEST(MarkLines, CaptureWeightsOnlyWhereTheColourCanPlay) {
  for (const game::Position& p : test_support::RandomPlayablePositions(3, 300)) {
    const RvsBoard board = kite_test::FromSideToMove(p);
    BeginEvaluation(&board);
    MarkLines();
    RvsBoard after;
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        const int x = RvsSquareIndex(column, row);
        if (board.cells[x] == kEmpty) {
          EXPECT_GE(Marks[x], 0);
          EXPECT_LE(Marks[x], 6);
          EXPECT_GE(MinusReach[x], 0);
          EXPECT_LE(MinusReach[x], 6);
          // This holds in one direction only. A legal square may keep weight 0 because the scan
          // stops early: in "-*-0*-0-" colour 1 could play the third square, yet its mark is 0.
          if (Marks[x] != 0) EXPECT_EQ(PlayMove(&board, &after, x, 1), 1) << x;
          if (MinusReach[x] != 0) EXPECT_EQ(PlayMove(&board, &after, x, -1), 1) << x;
        } else {
          EXPECT_GE(Marks[x], 0) << x;
          // The largest value is 3 for the flags plus two exposed sides on each line: 3 + 16 + 16
          // + 8 + 8 = 51.
          EXPECT_LT(Marks[x], 52) << x;
          if (Marks[x] & MARK_ATTACKABLE) EXPECT_TRUE(Marks[x] & MARK_OPEN) << x;
        }
      }
    }
  }
}

TEST(EvaluatePosition, NothingCarriesOverFromTheEvaluationBefore) {
  const auto positions = test_support::RandomPlayablePositions(5, 60);
  std::vector<RvsBoard> boards;
  std::vector<int> forward;
  for (const game::Position& p : positions) {
    boards.push_back(kite_test::FromSideToMove(p));
    forward.push_back(EvaluatePosition(&boards.back()));
  }
  // Going backwards gives a board another predecessor than in the first pass, except the last one,
  // which follows itself.
  for (size_t i = boards.size(); i-- > 0;) {
    EXPECT_EQ(EvaluatePosition(&boards[i]), forward[i]) << i;
  }
}

}  // namespace
