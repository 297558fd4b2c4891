#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "kite/kite_bitboard.h"
#include "kite/kite_evaluation.h"
#include "tests/kite/kite_boards.h"
#include "tests/support/random_games.h"

namespace {

using kite_test::Put;
using kite_test::Square;

struct CornerCase {
  const char* name;
  bool exchange_centre;  // the four centre discs with their colours exchanged
  std::vector<std::pair<const char*, int8_t>> discs;
  int corner_score;
  int evaluation;
};

const CornerCase kCornerCases[] = {
    {"colour 1 on A1", false, {{"A1", 1}}, 38, 1050},
    {"colour -1 on A1", false, {{"A1", -1}}, -38, -1050},
    {"colour -1 on the X-square", false, {{"B2", -1}}, 10, 750},
    {"colour 1 on the X-square", false, {{"B2", 1}}, -10, -902},
    {"colour 1 on a C-square", false, {{"B1", 1}}, -4, -474},
    {"colour -1 on a C-square", false, {{"B1", -1}}, 4, 474},
    {"colour 1 open behind a corner of colour -1",
     false,
     {{"A1", -1}, {"D1", -1}, {"B1", 1}},
     -40,
     -1617},
    {"the same with the colours exchanged", true, {{"A1", 1}, {"D1", 1}, {"B1", -1}}, 28, 1317},
    {"no corner can be taken", false, {}, 0, 0},
};

TEST(ScoreCorners, WorkedPositions) {
  for (const CornerCase& c : kCornerCases) {
    RvsBoard board = kite_test::StartBoard();
    if (c.exchange_centre) {
      RvsBoard exchanged;
      CopyBoardForSide(&board, &exchanged, -1);
      board = exchanged;
    }
    for (const auto& [square, colour] : c.discs) Put(board, square, colour);
    EXPECT_EQ(EvaluatePosition(&board), c.evaluation) << c.name;
    EXPECT_EQ(CornerScore, c.corner_score) << c.name;
  }
}

TEST(ScoreCorners, OccupiedCornersOfAFullBoardScoreTen) {
  RvsBoard board = kite_test::Picture({"*000000*", "0*******", "0*******", "0*******", "0*******",
                                       "0*******", "0*******", "*******0"});
  BeginEvaluation(&board);
  MarkLines();
  ScoreCorners();
  EXPECT_EQ(CornerScore, 10 + 10 + 10 - 10);  // A1, A8, H1 colour 1; H8 colour -1
}

struct EdgeEnd {
  const char* corner;
  int step;
  const char* disc;  // colour 1 next to the corner; the rest of the edge is empty
};

// A corner of colour -1, then an open disc of colour 1, then empty squares up
// to the far corner: the scorer counts 4 per empty square plus 4 and reads
// nothing beyond the edge (AddressSanitizer checks the reads).
TEST(EdgeBehindMinusCorner, EmptySquaresRunningToTheEndOfTheEdge) {
  const EdgeEnd kEdges[] = {
      {"A1", 1, "B1"},  {"A1", 9, "A2"}, {"A8", 1, "B8"},  {"A8", -9, "A7"},
      {"H1", -1, "G1"}, {"H1", 9, "H2"}, {"H8", -1, "G8"}, {"H8", -9, "H7"},
  };
  for (const EdgeEnd& e : kEdges) {
    RvsBoard board;
    ResetBoard(&board);
    Put(board, e.corner, -1);
    Put(board, e.disc, 1);
    BeginEvaluation(&board);
    MarkLines();
    ASSERT_TRUE(Marks[Square(e.disc)] & MARK_OPEN) << e.corner << " " << e.step;
    EXPECT_EQ(EdgeBehindMinusCorner(Square(e.corner), e.step), 6 * 4 + 4)
        << e.corner << " " << e.step;
    // The whole evaluation reads the same edge.
    EvaluatePosition(&board);
  }
}

TEST(EdgeBehindMinusCorner, ShorterRunsOfEmptySquaresToTheEnd) {
  // Colour 1 open on F1, then G1 and H1 empty: 2 * 4 + 4.
  RvsBoard board = kite_test::Picture({"00000*--", "--------", "--------", "--------", "--------",
                                       "--------", "--------", "--------"});
  BeginEvaluation(&board);
  MarkLines();
  EXPECT_EQ(EdgeBehindMinusCorner(Square("A1"), 1), 12);
}

TEST(EdgeToMinusCorner, AttackableRunEndsTheEdgeAndMaySetTheThreat) {
  // A1 empty and only colour -1 can take it: B1 and C1 of colour 1 lie
  // between A1 and D1 of colour -1.
  struct Case {
    const char* name;
    const char* row1;
    int result;
    int threat;
  } cases[] = {
      // D1 begins a run that touches the wall, so it is not open: a threat.
      {"closing disc settled", "-**00000", 4, 1},
      // D1 is open (E1 is empty): no threat, and the scorer still ends at D1.
      {"closing disc open", "-**0----", 4, 0},
  };
  for (const auto& c : cases) {
    RvsBoard board = kite_test::Picture({c.row1, "--------", "--------", "--------", "--------",
                                         "--------", "--------", "--------"});
    BeginEvaluation(&board);
    MarkLines();
    ASSERT_EQ(Marks[Square("A1")], 0) << c.name;
    ASSERT_NE(MinusReach[Square("A1")], 0) << c.name;
    CornerThreat = 0;
    EXPECT_EQ(EdgeToMinusCorner(Square("A1"), 1), c.result) << c.name;
    EXPECT_EQ(CornerThreat, c.threat) << c.name;
  }
}

TEST(ScoreCorner, ThreatDecidesBetweenTheEdgesAndTheSquaresNextToTheCorner) {
  // Only colour -1 can take A1 (along row 1).  With colour 1 on B2 the threat
  // holds and both edges count; otherwise the X- and C-squares decide.
  RvsBoard board = kite_test::Picture({"-**0----", "-*------", "--------", "--------", "--------",
                                       "--------", "--------", "--------"});
  BeginEvaluation(&board);
  MarkLines();
  ASSERT_EQ(Marks[Square("A1")], 0);
  ASSERT_NE(MinusReach[Square("A1")], 0);
  CornerScore = 0;
  ScoreCorner(Square("A1"), 1, 9);
  // Row 1: 4 for C1; column A: the tail count of seven empty squares.
  EXPECT_EQ(CornerScore, -(4 + 14 + 14));

  Put(board, "B2", kEmpty);
  BeginEvaluation(&board);
  MarkLines();
  CornerScore = 0;
  ScoreCorner(Square("A1"), 1, 9);
  EXPECT_EQ(CornerScore, -CSquarePlus(Square("A1"), 1));
  EXPECT_EQ(CSquarePlus(Square("A1"), 1), 10);  // B1 is attackable
}

// The corner pass by table against the plain one: CornerScore, and
// CornerThreat from a value neither pass writes.
void ExpectSameCorners(const RvsBoard& board) {
  BeginEvaluation(&board);
  MarkLines();
  CornerThreat = 7;
  ScoreCorners();
  const int plain_score = CornerScore;
  const int plain_threat = CornerThreat;
  uint64_t plus;
  uint64_t minus;
  kite::SplitBoard(&board, &plus, &minus);
  BeginEvaluation(&board);
  MarkLinesByTable(plus, minus);
  CornerThreat = 7;
  CornerScore = 12345;  // the table pass starts from 0 itself
  ScoreCornersByTable(plus, minus);
  ASSERT_EQ(CornerScore, plain_score) << kite_test::ToPositionString(board, '*');
  ASSERT_EQ(CornerThreat, plain_threat) << kite_test::ToPositionString(board, '*');
}

// Every content of each of the four edges, the rest of the board random with
// a random share of empty squares, so that the capture weights and frontier
// counts the corner terms read from other lines vary too.
TEST(ScoreCornersByTable, EveryContentOfEveryEdge) {
  std::mt19937 rng(11);
  const auto row = [](int i, int line) { return RvsSquareIndex(i + 1, line); };
  const auto column = [](int i, int line) { return RvsSquareIndex(line, i + 1); };
  for (int edge = 0; edge < 4; ++edge) {
    const int line = edge % 2 == 0 ? 1 : 8;
    for (int code = 0; code < 6561; ++code) {
      const unsigned empty_share = rng() % 100;
      RvsBoard board;
      ResetBoard(&board);
      for (int index = 10; index <= 80; ++index) {
        if (index % 9 == 0 || rng() % 100 < empty_share) continue;
        board.cells[index] = rng() % 2 ? 1 : -1;
      }
      int rest = code;
      for (int i = 0; i < 8; ++i) {
        const int digit = rest % 3;
        rest /= 3;
        const int square = edge < 2 ? row(i, line) : column(i, line);
        board.cells[square] = static_cast<int8_t>(digit == 0 ? 0 : digit == 1 ? 1 : -1);
      }
      ExpectSameCorners(board);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(ScoreCornersByTable, PositionsFromGames) {
  for (const game::Position& p : test_support::RandomPlayablePositions(44, 5000)) {
    ExpectSameCorners(kite_test::FromSideToMove(p));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
