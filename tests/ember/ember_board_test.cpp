// Ember's board routines: captures, moves, and when the game is over.
#include "ember/ember_board.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

#include "ember/ember_masks.h"
#include "host/plugins/rvs_codec.h"
#include "tests/ember/ember_boards.h"
#include "tests/support/random_games.h"

namespace {

using ember_test::Board;
using ember_test::Cell;
using ember_test::Diagram;

// c3 captures in all eight directions, two discs towards f3.
const Board kStar = Diagram({
    "1.1.1...",
    ".222....",
    "12.221..",
    ".222....",
    "1.1.1...",
    "........",
    "........",
    "........",
});

struct FlipCase {
  // Also becomes the suffix of the generated test's name, so it has to be unique in its suite and
  // made of letters, digits and underscores.
  const char* name;
  Board board;
  const char* square;
  uint8_t colour;
  int flips;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

class CountFlipsTest : public testing::TestWithParam<FlipCase> {};

TEST_P(CountFlipsTest, CountsTheCapturedDiscs) {
  const FlipCase& c = GetParam();
  // Ember's cells run down the columns: cell = x * 8 + y, so cell / 8 is the column and cell % 8
  // the row. The host's squares run along the rows, with the column in square % 8.
  const int cell = Cell(c.square);
  EXPECT_EQ(CountFlips(c.board.data(), cell / 8, cell % 8, c.colour), c.flips);
}

const Board kStart = ember_test::FromPosition(game::StartPosition());

// The star's 9 is one disc in each of seven directions plus two towards f3. A run counts only when
// it ends on the mover's exact code: from a1 in ".113....", code 3 takes the two 1s, while code 2
// meets a 3 and takes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountFlipsTest,
    testing::Values(FlipCase{"start_c4", kStart, "c4", 1, 1},
                    FlipCase{"start_d3", kStart, "d3", 1, 1},
                    FlipCase{"start_c3_no_capture", kStart, "c3", 1, 0},
                    FlipCase{"occupied_square", kStart, "d4", 1, 0},
                    FlipCase{"white_at_start", kStart, "e6", 2, 0},
                    FlipCase{"white_d6", kStart, "d6", 2, 1},
                    FlipCase{"all_eight_directions", kStar, "c3", 1, 9},
                    FlipCase{"other_colour_on_the_star", kStar, "c3", 2, 0},
                    // A run that reaches the edge is not closed for colour 1 or 2, but the
                    // cell off the board reads as empty, which closes it for code 0.
                    FlipCase{"run_to_the_edge", Diagram({"....2222"}), "d1", 1, 0},
                    FlipCase{"run_to_the_edge_code_0", Diagram({"....1111"}), "d1", 0, 4},
                    FlipCase{"run_to_an_empty_cell_code_0", Diagram({".111...."}), "a1", 0, 3},
                    // Codes other than 1 capture discs of code 1.
                    FlipCase{"code_3_captures_code_1", Diagram({".113...."}), "a1", 3, 2},
                    FlipCase{"a_foreign_code_blocks", Diagram({".223...."}), "a1", 1, 0},
                    FlipCase{"code_2_not_closed_by_3", Diagram({".113...."}), "a1", 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten cells change: the nine captured discs and c3 itself. Comparing whole boards also catches a
// write outside the captured runs.
TEST(MakeMove, TurnsEveryCapturedRunAndNothingElse) {
  Board board = kStar;
  MakeMove(board.data(), 2, 2, 1);
  EXPECT_EQ(board, Diagram({
                       "1.1.1...",
                       ".111....",
                       "111111..",
                       ".111....",
                       "1.1.1...",
                       "........",
                       "........",
                       "........",
                   }));
}

TEST(MakeMove, LeavesRunsThatAreNotClosed) {
  // Towards h1 the run of 2 ends at the edge, towards d4 it ends empty.
  Board board = Diagram({
      "..12.222",
      "...2....",
      "........",
      "........",
  });
  MakeMove(board.data(), 4, 0, 1);  // e1: captures d1 only
  EXPECT_EQ(board, Diagram({
                       "..111222",
                       "...2....",
                       "........",
                       "........",
                   }));
}

// A captured disc is overwritten with the mover's code, here 0. The run b1 to d1 is closed by the
// empty e1, so all three discs vanish and the board ends up empty.
TEST(MakeMove, Code0EmptiesTheRunItCaptures) {
  Board board = Diagram({".111...."});
  MakeMove(board.data(), 0, 0, 0);
  EXPECT_EQ(board, Board{});
}

// Diagram leaves the rows that are not given empty, and code 0 is counted like the others: 64 - 3
// - 2 - 1 = 58.
TEST(CountDiscs, CountsCellsOfOneCode) {
  const Board board = Diagram({"1122.3..", "1......."});
  EXPECT_EQ(CountDiscs(board.data(), 1), 3);
  EXPECT_EQ(CountDiscs(board.data(), 2), 2);
  EXPECT_EQ(CountDiscs(board.data(), 3), 1);
  EXPECT_EQ(CountDiscs(board.data(), 0), 58);
}

struct GameOverCase {
  const char* name;
  Board board;
  // The expected values are 1 for yes and 0 for no. In each case below, game_over is 1 exactly
  // when both no_move values are 1.
  int no_move_1;
  int no_move_2;
  int game_over;
};

void PrintTo(const GameOverCase& c, std::ostream* os) { *os << c.name; }

class GameOverTest : public testing::TestWithParam<GameOverCase> {};

TEST_P(GameOverTest, LooksAtColours1And2) {
  const GameOverCase& c = GetParam();
  EXPECT_EQ(HasNoMove(c.board.data(), 1), c.no_move_1);
  EXPECT_EQ(HasNoMove(c.board.data(), 2), c.no_move_2);
  EXPECT_EQ(IsGameOver(c.board.data()), c.game_over);
}

// Cells whose index divides by 3 get code 2 and the others code 1, which makes 22 and 42 discs and
// leaves no empty cell.
Board FullBoard() {
  Board board;
  for (int i = 0; i < 64; ++i) board[i] = static_cast<uint8_t>(1 + (i % 3 == 0));
  return board;
}

Board FullBoardWithCode3() {
  Board board = FullBoard();
  // Cell 20 is c5. As 20 % 3 is 2 it held a 1, so the foreign code replaces a disc and the board
  // stays full.
  board[20] = 3;
  return board;
}

// In "21......" colour 2 can play c1, taking b1 against a1, but colour 1 would need a cell to the
// left of a1. With codes 3 and 4 the game counts as over even in the start position, since only
// moves of colours 1 and 2 are looked at.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverTest,
    testing::Values(GameOverCase{"start", kStart, 0, 0, 0},
                    GameOverCase{"only_2_can_move", Diagram({"21......"}), 1, 0, 0},
                    GameOverCase{"nobody_can_move", Diagram({"1......2"}), 1, 1, 1},
                    GameOverCase{"full_board", FullBoard(), 1, 1, 1},
                    GameOverCase{"full_with_a_foreign_code", FullBoardWithCode3(), 1, 1, 1},
                    GameOverCase{"start_in_codes_3_and_4",
                                 ember_test::FromPosition(game::StartPosition(), 3, 4), 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The cell masks and the legal squares found all at once must agree with the
// cell-by-cell definitions, for any codes in the cells and any colour.
TEST(LegalSquares, AgreeWithCountFlipsForAnyCodes) {
  // The longest runs: six discs closed on the board, seven closed by the edge
  // for the code 0, along a row, a column and a diagonal.
  std::vector<Board> boards = {
      Diagram({".2222221", ".1111111"}),
      Diagram({".1......", "21......", "21......", "21......", "21......", "21......", "21......",
               "11......"}),
      Diagram({"........", ".1......", "..1.....", "...1....", "....1...", ".....1..", "......1.",
               ".......1"}),
  };
  // The fixed seed gives the same boards on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  // Repeated entries set the weights: of nine, four are empty, two each are codes 1 and 2, and one
  // is the foreign code 3.
  const uint8_t codes[] = {0, 0, 0, 0, 1, 1, 2, 2, 3};
  // The hand-made boards count towards the 2000, so 1997 are random. They need not be reachable in
  // a real game.
  while (boards.size() < 2000) {
    Board board;
    for (uint8_t& cell : board) cell = codes[rng() % std::size(codes)];
    boards.push_back(board);
  }
  for (const Board& board : boards) {
    const EmberCellMasks masks = ReadCellMasks(board.data());
    // No board contains 255, so for that colour the masks must come out empty and HasNoMove must
    // be true.
    for (uint8_t colour : {0, 1, 2, 3, 255}) {
      uint64_t cells = 0;
      uint64_t legal = 0;
      for (int i = 0; i < 64; ++i) {
        // Bit i stands for cell i in Ember's own column order. These masks are not interchangeable
        // with the host's bitboards.
        if (board[i] == colour) cells |= uint64_t{1} << i;
        if (CountFlips(board.data(), i / 8, i % 8, colour) > 0) legal |= uint64_t{1} << i;
      }
      // Both versions of the mask are held to the one built cell by cell above, so a mistake they
      // share would still show.
      ASSERT_EQ(CellMask(board.data(), colour), cells);
      ASSERT_EQ(CellMaskPortable(board.data(), colour), cells);
      ASSERT_EQ(ColourMask(board.data(), masks, colour), cells);
      ASSERT_EQ(LegalSquares(board.data(), masks, colour), legal) << "colour " << int{colour};
      ASSERT_EQ(HasNoMove(board.data(), colour), legal == 0);
    }
  }
}

TEST(MakeMove, PlaysAsTheHostBoardDoes) {
  for (const game::Position& p : test_support::RandomPlayablePositions(8, 300)) {
    const uint8_t colour = p.to_move == game::Colour::Black ? 1 : 2;
    const Board before = ember_test::FromPosition(p);
    for (int square : game::Squares(game::LegalMoves(p))) {
      // The host's square is split along its rows here. For c4, square 26, x is 2 and y is 3,
      // while Ember's cell is 2 * 8 + 3 = 19.
      const int x = square % 8;
      const int y = square / 8;
      EXPECT_EQ(CountFlips(before.data(), x, y, colour),
                std::popcount(game::Flips(p.Own(), p.Other(), square)));
      Board after = before;
      MakeMove(after.data(), x, y, colour);
      game::Position played = p;
      game::Play(played, square);
      // The count above could agree while the wrong discs turn; comparing whole boards rules that
      // out.
      ASSERT_EQ(after, ember_test::FromPosition(played))
          << host::ToPositionString(p) << " " << game::SquareName(square);
    }
  }
}

// The bitboard search's flips and board writing: MakeMove's board, from masks.
TEST(FlipMask, TurnsWhatMakeMoveTurns) {
  for (const game::Position& p : test_support::RandomPlayablePositions(9, 300)) {
    const Board before = ember_test::FromPosition(p);
    // Both colours are tried on each position, whichever is to move.
    for (uint8_t colour : {1, 2}) {
      // Swaps the two codes: 3 - 1 = 2 and 3 - 2 = 1.
      const uint8_t other = 3 - colour;
      const uint64_t own = CellMask(before.data(), colour);
      const uint64_t opponent = CellMask(before.data(), other);
      for (int cell = 0; cell < 64; ++cell) {
        // Occupied cells are passed over, so this test says nothing about what FlipMask returns
        // for them.
        if (before[cell] != 0) continue;
        const uint64_t flips = FlipMask(own, opponent, cell);
        ASSERT_EQ(std::popcount(flips), CountFlips(before.data(), cell / 8, cell % 8, colour))
            << host::ToPositionString(p) << " cell " << cell;
        // The count has just been checked to be 0 as well. Such a cell is no legal move, so there
        // is no played board to compare.
        if (!flips) continue;
        Board played = before;
        MakeMove(played.data(), cell / 8, cell % 8, colour);
        Board written;
        // The flipped discs must leave the opponent's mask as they join the mover's, or a cell
        // would be claimed by both codes. For Black's c4 at the start, the mover has 2 + 1 + 1 = 4
        // discs and the opponent 2 - 1 = 1. The board does not start as a copy of the old one, so
        // WriteCells has to write the empty cells too.
        WriteCells(written.data(), own | flips | (1ull << cell), colour, opponent & ~flips, other);
        ASSERT_EQ(written, played) << host::ToPositionString(p) << " cell " << cell;
      }
    }
  }
}

}  // namespace
