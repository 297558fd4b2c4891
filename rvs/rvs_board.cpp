#include "rvs_board.h"

#include <cstring>

void ResetBoard(RvsBoard* board) {
  std::memset(board->cells, kEmpty, sizeof board->cells);
  for (int i = 0; i <= 9; ++i) board->cells[i] = kWall;
  for (int r = 2; r <= 8; ++r) board->cells[9 * r] = kWall;
  for (int i = 81; i <= 90; ++i) board->cells[i] = kWall;
}

int PlayMove(const RvsBoard* source, RvsBoard* destination, int square, int8_t colour) {
  const int8_t* cells = source->cells;
  if (cells[square] != kEmpty) return 0;
  const int8_t opponent = static_cast<int8_t>(-colour);

  int captured[8];
  int any = 0;
  for (int d = 0; d < 8; ++d) {
    const int step = kRvsDirections[d];
    int run = 0;
    int p = square + step;
    // Six opponent discs is the longest run that can be closed on the board.
    while (run < 6 && cells[p] == opponent) {
      ++run;
      p += step;
    }
    captured[d] = (run > 0 && cells[p] == colour) ? run : 0;
    any |= captured[d];
  }
  if (!any) return 0;

  std::memcpy(destination->cells, cells, sizeof destination->cells);
  int8_t* out = destination->cells;
  out[square] = colour;
  for (int d = 0; d < 8; ++d) {
    const int step = kRvsDirections[d];
    int p = square;
    for (int k = captured[d]; k > 0; --k) {
      p += step;
      out[p] = colour;
    }
  }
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
  int sum = 0;
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) sum += board->cells[RvsSquareIndex(column, row)];
  }
  return sum;
}
