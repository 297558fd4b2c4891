#include "bramble/bramble_board.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/bramble/bramble_test_boards.h"
#include "tests/support/random_games.h"

namespace {

using bramble_test::BoardFromPosition;
using bramble_test::ZugBoardOf;

TEST(ConvertZugBoard, ReadsTheStartAndListsItsSixtyEmptySquares) {
  // Bramble's discs on d5 (byte 28) and e4 (byte 35), the opponent's on d4
  // (27) and e5 (36).
  uint8_t zug[64] = {};
  zug[28] = zug[35] = 1;
  zug[27] = zug[36] = 2;
  BrambleOwnCode = 1;
  BrambleBoard board;
  std::memset(&board, 0x55, sizeof board);
  ConvertZugBoard(&board, zug);
  for (int i = 0; i < kBrambleCells; ++i) {
    int expected = 0;
    if (i == BrambleIndex(4, 5) || i == BrambleIndex(5, 4)) expected = 1;
    if (i == BrambleIndex(4, 4) || i == BrambleIndex(5, 5)) expected = -1;
    EXPECT_EQ(board.cells[i], expected) << "cell " << i;
  }

  CandidateList list;
  ASSERT_EQ(ListEmptySquares(&board, &list), 1);
  ASSERT_EQ(list.count, 60);
  int n = 0;
  for (int x = 1; x <= 8; ++x) {
    for (int y = 1; y <= 8; ++y) {
      if ((x == 4 || x == 5) && (y == 4 || y == 5)) continue;
      EXPECT_EQ(list.entries[n].x, x) << n;
      EXPECT_EQ(list.entries[n].y, y) << n;
      ++n;
    }
  }
}

TEST(ConvertZugBoard, ComparesOnlyWithTheOwnCode) {
  struct Case {
    uint8_t own_code;
    uint8_t cell;
    int expected;
  };
  const Case cases[] = {
      {1, 0, 0},    {1, 1, 1},     {1, 2, -1},
      {2, 1, -1},   {2, 2, 1},     {1, 3, -1},  // an unknown code is the opponent's
      {1, 255, -1}, {255, 255, 1},
  };
  for (const Case& c : cases) {
    uint8_t zug[64] = {};
    zug[8 * 7 + 0] = c.cell;  // h1
    BrambleOwnCode = c.own_code;
    BrambleBoard board;
    ConvertZugBoard(&board, zug);
    EXPECT_EQ(board.cells[BrambleIndex(8, 1)], c.expected)
        << "own " << int(c.own_code) << " cell " << int(c.cell);
  }
}

TEST(ListEmptySquares, RefusesMoreThanSixtyWithoutWritingPastTheList) {
  struct Guarded {
    CandidateList list;
    int32_t after[4];
  };
  for (int discs : {0, 1, 3, 4}) {
    BrambleBoard board{};
    for (int k = 0; k < discs; ++k) board.cells[BrambleIndex(1 + k, 1)] = 1;
    Guarded guarded{};
    std::fill(std::begin(guarded.after), std::end(guarded.after), 0x5A5A5A5A);
    EXPECT_EQ(ListEmptySquares(&board, &guarded.list), discs >= 4 ? 1 : 0) << discs;
    EXPECT_EQ(guarded.list.count, 60) << discs;
    for (int32_t word : guarded.after) EXPECT_EQ(word, 0x5A5A5A5A) << discs;
  }
}

// CanFlip, PlayAndFlip and the in-place play of the searches against the host's bitboard on random
// positions, for both colours and every square.  CanFlip on an occupied square answers as if the
// square were empty.
TEST(MoveRoutines, AgreeWithTheHostBoard) {
  for (const game::Position& p : test_support::RandomPlayablePositions(501, 60)) {
    const BrambleBoard board = BoardFromPosition(p, p.to_move);
    for (int colour : {1, -1}) {
      const uint64_t own = colour == 1 ? p.Own() : p.Other();
      const uint64_t other = colour == 1 ? p.Other() : p.Own();
      for (int square = 0; square < 64; ++square) {
        const int x = square % 8 + 1;
        const int y = square / 8 + 1;
        const uint64_t bit = game::SquareBit(square);
        const uint64_t as_if_empty = game::Flips(own & ~bit, other & ~bit, square);
        EXPECT_EQ(CanFlip(&board, x, y, colour), as_if_empty != 0) << game::SquareName(square);
        if ((own | other) & bit) continue;

        BrambleBoard target;
        std::memset(&target, 0x77, sizeof target);
        const BrambleBoard untouched = target;
        const int played = PlayAndFlip(&board, &target, x, y, colour);
        ASSERT_EQ(played, as_if_empty != 0) << game::SquareName(square);
        if (!played) {
          EXPECT_EQ(std::memcmp(&target, &untouched, sizeof target), 0);
          EXPECT_EQ(CountFlips(&board, x, y, colour), 0);
          BrambleBoard in_place = board;
          FlippedDiscs turned_discs;
          EXPECT_EQ(PlayInPlace(&in_place, x, y, colour, &turned_discs), 0);
          EXPECT_EQ(std::memcmp(&in_place, &board, sizeof in_place), 0);
          continue;
        }
        game::Position after = p;
        if (colour == -1) game::Pass(after);
        ASSERT_TRUE(game::Play(after, square));
        const BrambleBoard expected = BoardFromPosition(after, p.to_move);
        EXPECT_EQ(std::memcmp(&target, &expected, sizeof target), 0) << game::SquareName(square);

        // The searches' way: the same move on the board itself, then back.
        const int turned = game::CountDiscs(as_if_empty);
        EXPECT_EQ(CountFlips(&board, x, y, colour), turned);
        BrambleBoard in_place = board;
        FlippedDiscs turned_discs;
        EXPECT_EQ(PlayInPlace(&in_place, x, y, colour, &turned_discs), turned);
        EXPECT_EQ(std::memcmp(&in_place, &expected, sizeof in_place), 0)
            << game::SquareName(square);
        TakeBack(&in_place, x, y, colour, &turned_discs);
        EXPECT_EQ(std::memcmp(&in_place, &board, sizeof in_place), 0) << game::SquareName(square);
      }
    }
  }
}

TEST(CanFlip, TestsAnOccupiedSquareAsIfItWereEmpty) {
  // c4 holds Bramble's disc; a disc of either colour there would flank:
  // Bramble's over d4 towards e4, the opponent's over d5 towards e6.
  const BrambleBoard board =
      bramble_test::BoardFromPicture({"........", "........", "........", "..XOX...", "...XO...",
                                      "....O...", "........", "........"});
  EXPECT_EQ(CanFlip(&board, 3, 4, 1), 1);
  EXPECT_EQ(CanFlip(&board, 3, 4, -1), 1);
  EXPECT_EQ(CanFlip(&board, 4, 4, 1), 0);  // the opponent's disc on d4 flanks nothing
}

TEST(PlayAndFlip, FlipsEveryFlankedRunUpToTheClosingDisc) {
  // e5 flanks to the left (d5, c5 before b5), upwards (e4 before e3) and
  // down-right (f6 before g7); the run towards h5 has no closing disc.
  const BrambleBoard source =
      bramble_test::BoardFromPicture({"........", "........", "....X...", "....O...", ".XOO.OO.",
                                      ".....O..", "......X.", "........"});
  const BrambleBoard copy = source;
  BrambleBoard target;
  ASSERT_EQ(PlayAndFlip(&source, &target, 5, 5, 1), 1);
  const BrambleBoard expected =
      bramble_test::BoardFromPicture({"........", "........", "....X...", "....X...", ".XXXXOO.",
                                      ".....X..", "......X.", "........"});
  EXPECT_EQ(std::memcmp(&target, &expected, sizeof target), 0);
  EXPECT_EQ(std::memcmp(&source, &copy, sizeof source), 0);
}

// The longest walks there are: every line through d4 and e5 is the
// opponent's up to the frame, 27 discs looked at and none turned.
TEST(PlayInPlace, WalksUnclosedRunsToTheFrame) {
  for (int colour : {1, -1}) {
    BrambleBoard board{};
    for (int y = 1; y <= 8; ++y) {
      for (int x = 1; x <= 8; ++x) board.cells[BrambleIndex(x, y)] = -colour;
    }
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{5, 5}, std::pair{1, 1}}) {
      BrambleBoard copy = board;
      copy.cells[BrambleIndex(x, y)] = 0;
      FlippedDiscs turned;
      EXPECT_EQ(PlayInPlace(&copy, x, y, colour, &turned), 0);
      EXPECT_EQ(CountFlips(&copy, x, y, colour), 0);
      // The same with one disc of the player's own closing the row.
      copy.cells[BrambleIndex(8, y)] = colour;
      EXPECT_EQ(PlayInPlace(&copy, x, y, colour, &turned), 8 - x - 1);
    }
  }
}

TEST(DiscBalance, CountsBrambleMinusTheOpponent) {
  const BrambleBoard board =
      bramble_test::BoardFromPicture({"XXX.....", "........", "........", "...O....", "........",
                                      "........", "........", ".......X"});
  EXPECT_EQ(DiscBalance(&board), 3);
}

}  // namespace
