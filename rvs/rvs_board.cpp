#include "rvs_board.h"

#include <cstring>

void ResetBoard(RvsBoard* board) {
  std::memset(board->cells, kEmpty, sizeof board->cells);
  for (int i = 0; i <= 9; ++i) board->cells[i] = kWall;
  for (int r = 2; r <= 8; ++r) board->cells[9 * r] = kWall;
  for (int i = 81; i <= 90; ++i) board->cells[i] = kWall;
}

namespace {

// Opponent discs that a move on `square` closes along kStep: the run of
// opponent discs and then a disc of the mover.  The walls end every walk, so a
// run never needs counting past six.
template <int kStep>
inline int ClosedRun(const int8_t* cells, int square, int8_t colour, int8_t opponent) {
  const int8_t* p = cells + square + kStep;
  if (*p != opponent) return 0;
  int run = 0;
  do {
    ++run;
    p += kStep;
  } while (*p == opponent);
  return *p == colour ? run : 0;
}

template <int kStep>
inline void TurnRun(int8_t* cells, int square, int run, int8_t colour) {
  int8_t* p = cells + square;
  for (; run > 0; --run) {
    p += kStep;
    *p = colour;
  }
}

}  // namespace

// The innermost step of the Kite search: the eight directions are unrolled,
// and an illegal move returns before anything is written.
int PlayMove(const RvsBoard* source, RvsBoard* destination, int square, int8_t colour) {
  const int8_t* cells = source->cells;
  if (cells[square] != kEmpty) return 0;
  const int8_t opponent = static_cast<int8_t>(-colour);
  const int up_left = ClosedRun<-10>(cells, square, colour, opponent);
  const int up = ClosedRun<-9>(cells, square, colour, opponent);
  const int up_right = ClosedRun<-8>(cells, square, colour, opponent);
  const int left = ClosedRun<-1>(cells, square, colour, opponent);
  const int right = ClosedRun<1>(cells, square, colour, opponent);
  const int down_left = ClosedRun<8>(cells, square, colour, opponent);
  const int down = ClosedRun<9>(cells, square, colour, opponent);
  const int down_right = ClosedRun<10>(cells, square, colour, opponent);
  if ((up_left | up | up_right | left | right | down_left | down | down_right) == 0) return 0;

  std::memcpy(destination->cells, cells, sizeof destination->cells);
  int8_t* out = destination->cells;
  out[square] = colour;
  TurnRun<-10>(out, square, up_left, colour);
  TurnRun<-9>(out, square, up, colour);
  TurnRun<-8>(out, square, up_right, colour);
  TurnRun<-1>(out, square, left, colour);
  TurnRun<1>(out, square, right, colour);
  TurnRun<8>(out, square, down_left, colour);
  TurnRun<9>(out, square, down, colour);
  TurnRun<10>(out, square, down_right, colour);
  return 1;
}

void BuildEmptyList(const RvsBoard* board, EmptyList* list) {
  int count = 0;
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 8; ++row) {
      const int square = RvsSquareIndex(column, row);
      if (board->cells[square] == kEmpty) list->squares[count++] = square;
    }
  }
  list->count = count;
}

void CopyBoardForSide(const RvsBoard* source, RvsBoard* destination, int8_t side) {
  if (side == 1) {
    std::memcpy(destination->cells, source->cells, sizeof destination->cells);
    return;
  }
  for (int i = 0; i < kRvsBoardCells; ++i) {
    const int8_t cell = source->cells[i];
    destination->cells[i] = (cell == 1 || cell == -1) ? static_cast<int8_t>(-cell) : cell;
  }
}

int DiscDifference(const RvsBoard* board) {
  // Cells 10..80 hold the 64 squares and the seven side walls between rows;
  // one straight sum over them is cheaper than skipping the walls.
  int sum = 0;
  for (int i = 10; i <= 80; ++i) sum += board->cells[i];
  return sum - 7 * kWall;
}
