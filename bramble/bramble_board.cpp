#include "bramble/bramble_board.h"

#include <cstring>

uint8_t BrambleOwnCode = 1;

void ConvertZugBoard(BrambleBoard* target, const uint8_t* zug_board) {
  std::memset(target->cells, 0, sizeof target->cells);
  for (int x = 1; x <= 8; ++x) {
    for (int y = 1; y <= 8; ++y) {
      const uint8_t b = zug_board[8 * (x - 1) + (y - 1)];
      target->cells[BrambleIndex(x, y)] = b == BrambleOwnCode ? 1 : b != 0 ? -1 : 0;
    }
  }
}

int ListEmptySquares(const BrambleBoard* board, CandidateList* list) {
  list->count = 0;
  for (int x = 1; x <= 8; ++x) {
    for (int y = 1; y <= 8; ++y) {
      if (board->cells[BrambleIndex(x, y)] != 0) continue;
      if (list->count == kCandidateCapacity) return 0;
      list->entries[list->count++] = {x, y};
    }
  }
  return 1;
}

int CanFlip(const BrambleBoard* board, int x, int y, int colour) {
  const int32_t* cells = board->cells;
  const int square = BrambleIndex(x, y);
  for (int step : kBrambleSteps) {
    int p = square + step;
    if (cells[p] != -colour) continue;
    do {
      p += step;
    } while (cells[p] == -colour);
    if (cells[p] == colour) return 1;
  }
  return 0;
}

int PlayAndFlip(const BrambleBoard* source, BrambleBoard* target, int x, int y, int colour) {
  const int32_t* cells = source->cells;
  const int square = BrambleIndex(x, y);
  int runs[8];
  int any = 0;
  for (int d = 0; d < 8; ++d) {
    const int step = kBrambleSteps[d];
    int p = square + step;
    int run = 0;
    while (cells[p] == -colour) {
      ++run;
      p += step;
    }
    runs[d] = cells[p] == colour ? run : 0;
    any |= runs[d];
  }
  if (any == 0) return 0;
  *target = *source;
  target->cells[square] = colour;
  for (int d = 0; d < 8; ++d) {
    int p = square;
    for (int k = 0; k < runs[d]; ++k) {
      p += kBrambleSteps[d];
      target->cells[p] = colour;
    }
  }
  return 1;
}

int DiscBalance(const BrambleBoard* board) {
  int balance = 0;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) balance += board->cells[BrambleIndex(x, y)];
  }
  return balance;
}

void BuildChildList(const CandidateList* parent, int played, CandidateList* child) {
  *child = *parent;
  child->count = parent->count - 1;
  child->entries[played] = parent->entries[parent->count - 1];
}
