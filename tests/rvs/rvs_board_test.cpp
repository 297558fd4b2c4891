/*
 * Checks the board primitives on hand-made positions: resetting, playing a move, listing empty
 * squares and copying for a side. The helpers build a walled board, set discs by square name and
 * compare whole boards byte by byte, walls included. Random positions then go through the position
 * string into the board under test, and every square is played both there and on the host's board,
 * which must agree on legality and on the resulting discs.
 */
#include "rvs/rvs_board.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "host/plugins/rvs_codec.h"
#include "rvs/rvs_protocol.h"
#include "tests/support/random_games.h"

namespace {

// Rows are 9 cells apart, so one wall column serves both edges: cell 18 lies right of H1 (17) and
// left of A2 (19).
const std::set<int> kWalls = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  18, 27, 36, 45,
                              54, 63, 72, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90};

RvsBoard EmptyBoard() {
  RvsBoard b;
  ResetBoard(&b);
  return b;
}

// Takes a capital letter and a digit, unchecked: "C5" gives column 3, row 5, which is cell 5 * 9 +
// 3 = 48.
void Put(RvsBoard& b, const char* square, int8_t colour) {
  b.cells[RvsSquareIndex(square[0] - 'A' + 1, square[1] - '0')] = colour;
}

RvsBoard Filled(int8_t value) {
  RvsBoard b;
  std::memset(b.cells, value, sizeof b.cells);
  return b;
}

bool SameBoard(const RvsBoard& a, const RvsBoard& b) {
  return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

TEST(ResetBoard, WallsAroundEmptySquares) {
  // Filled beforehand so that the reset has to write the cells itself, walls included.
  RvsBoard b = Filled(7);
  ResetBoard(&b);
  for (int i = 0; i < kRvsBoardCells; ++i) {
    EXPECT_EQ(b.cells[i], kWalls.count(i) ? kWall : kEmpty) << "cell " << i;
  }
}

TEST(PlayMove, IllegalMovesLeaveTheDestinationUntouched) {
  RvsBoard b = EmptyBoard();
  Put(b, "D4", -1);
  Put(b, "E4", 1);
  // A fill pattern makes even a partial write to the destination show up when a move is refused.
  const RvsBoard untouched = Filled(42);

  struct Case {
    const char* name;
    int square;
  } cases[] = {
      {"occupied square", RvsSquareIndex(4, 4)},
      {"empty square that captures nothing", RvsSquareIndex(1, 1)},
      {"run ending at an empty square", RvsSquareIndex(4, 3)},
  };
  for (const Case& c : cases) {
    RvsBoard destination = untouched;
    EXPECT_EQ(PlayMove(&b, &destination, c.square, 1), 0) << c.name;
    EXPECT_TRUE(SameBoard(destination, untouched)) << c.name;
  }
}

TEST(PlayMove, SixOpponentDiscsAreCapturedButSevenAreNot) {
  RvsBoard b = EmptyBoard();
  for (const char* s : {"B1", "C1", "D1", "E1", "F1", "G1"}) Put(b, s, -1);
  Put(b, "H1", 1);
  // Left uninitialised, so a legal move has to write the full row checked below, not just the
  // turned discs.
  RvsBoard after;
  ASSERT_EQ(PlayMove(&b, &after, RvsSquareIndex(1, 1), 1), 1);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(after.cells[RvsSquareIndex(c, 1)], 1) << "column " << c;

  // Now the run B1 to H1 is seven long and meets the wall at cell 18 with no disc of colour 1 to
  // close it.
  Put(b, "H1", -1);
  EXPECT_EQ(PlayMove(&b, &after, RvsSquareIndex(1, 1), 1), 0);
}

TEST(PlayMove, TurnsEveryCapturingDirectionAndNothingElse) {
  RvsBoard b = EmptyBoard();
  // From D4: right captures E4 (closed by F4) but G4 beyond stays; down captures D5, D6;
  // the other directions hold no closed run.
  Put(b, "E4", -1);
  Put(b, "F4", 1);
  Put(b, "G4", -1);
  Put(b, "D5", -1);
  Put(b, "D6", -1);
  Put(b, "D7", 1);
  Put(b, "C3", -1);  // up-left: C3 then B2 empty, no capture
  Put(b, "E5", -1);  // down-right: E5 then F6 empty, no capture
  RvsBoard after;
  ASSERT_EQ(PlayMove(&b, &after, RvsSquareIndex(4, 4), 1), 1);

  // Starting from the board before the move also demands that walls, F4, G4, D7, C3 and E5 come
  // through unchanged.
  RvsBoard expected = b;
  Put(expected, "D4", 1);
  Put(expected, "E4", 1);
  Put(expected, "D5", 1);
  Put(expected, "D6", 1);
  EXPECT_TRUE(SameBoard(after, expected));
}

TEST(PlayMove, AgreesWithTheHostBoardOnRandomPositions) {
  for (const game::Position& p : test_support::RandomPlayablePositions(11, 300)) {
    int8_t side;
    RvsBoard board;
    ASSERT_EQ(ParsePositionString(host::ToPositionString(p).c_str(), &side, &board), 1);
    for (int square = 0; square < 64; ++square) {
      // Host squares count from 0 along the rows: 19 is column 4, row 3 (D3), which is cell 31
      // here.
      const int index = RvsSquareIndex(square % 8 + 1, square / 8 + 1);
      // A fresh copy for each square, since playing changes the position in place.
      game::Position expected = p;
      const bool legal = game::Play(expected, square);
      RvsBoard after;
      ASSERT_EQ(PlayMove(&board, &after, index, side), legal ? 1 : 0) << game::SquareName(square);
      if (legal) {
        expected.to_move = p.to_move;  // same side to move, for the comparison
        int8_t unused;
        RvsBoard expected_board;
        ParsePositionString(host::ToPositionString(expected).c_str(), &unused, &expected_board);
        EXPECT_TRUE(SameBoard(after, expected_board)) << game::SquareName(square);
      }
    }
  }
}

TEST(BuildEmptyList, StartPositionInColumnMajorOrder) {
  RvsBoard b = EmptyBoard();
  Put(b, "D4", -1);
  Put(b, "E5", -1);
  Put(b, "E4", 1);
  Put(b, "D5", 1);
  EmptyList list;
  // A junk count shows that the builder sets it rather than adding to it.
  list.count = -5;
  BuildEmptyList(&b, &list);
  ASSERT_EQ(list.count, 60);
  // A1 to A8 step by 9, then B1 (11) starts the next column.
  const int first[] = {10, 19, 28, 37, 46, 55, 64, 73, 11};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(list.squares[i], first[i]);
  EXPECT_EQ(list.squares[59], 80);
}

TEST(BuildEmptyList, FullBoardHasNoEntries) {
  RvsBoard b = EmptyBoard();
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) b.cells[RvsSquareIndex(c, r)] = (r + c) % 2 ? 1 : -1;
  EmptyList list;
  BuildEmptyList(&b, &list);
  EXPECT_EQ(list.count, 0);
}

TEST(CopyBoardForSide, SwapsColoursUnlessTheSideIsOne) {
  RvsBoard b = EmptyBoard();
  Put(b, "A1", 1);
  Put(b, "H8", -1);
  Put(b, "C5", -1);

  RvsBoard same;
  CopyBoardForSide(&b, &same, 1);
  EXPECT_TRUE(SameBoard(same, b));

  // Any side other than 1 swaps, not just -1.
  for (int8_t side : {int8_t{-1}, int8_t{0}, int8_t{2}}) {
    RvsBoard swapped;
    CopyBoardForSide(&b, &swapped, side);
    for (int i = 0; i < kRvsBoardCells; ++i) {
      const int8_t cell = b.cells[i];
      EXPECT_EQ(swapped.cells[i], (cell == 1 || cell == -1) ? -cell : cell) << i;
    }
    // Swapping twice must restore the board.
    RvsBoard back;
    CopyBoardForSide(&swapped, &back, side);
    EXPECT_TRUE(SameBoard(back, b));
  }
}

}  // namespace
