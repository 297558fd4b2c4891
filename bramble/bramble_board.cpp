#include "bramble/bramble_board.h"

#include <bit>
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

namespace {

// The directions (bit d for kBrambleSteps[d]) in which a move on a cell can
// flank a run: at least two playing squares must lie that way.
struct DirectionMasks {
  uint8_t mask[kBrambleCells];
};

constexpr DirectionMasks MakeDirectionMasks() {
  DirectionMasks masks{};
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      uint8_t mask = 0;
      for (int d = 0; d < 8; ++d) {
        const int far_x = x + 2 * kBrambleDirections[d].dx;
        const int far_y = y + 2 * kBrambleDirections[d].dy;
        if (far_x >= 1 && far_x <= 8 && far_y >= 1 && far_y <= 8) mask |= uint8_t(1u << d);
      }
      masks.mask[BrambleIndex(x, y)] = mask;
    }
  }
  return masks;
}

constexpr DirectionMasks kDirectionMasks = MakeDirectionMasks();

}  // namespace

int CanFlip(const BrambleBoard* board, int x, int y, int colour) {
  const int32_t* cells = board->cells;
  const int square = BrambleIndex(x, y);
  const int other = -colour;
  for (unsigned m = kDirectionMasks.mask[square]; m != 0; m &= m - 1) {
    const int step = kBrambleSteps[std::countr_zero(m)];
    int p = square + step;
    if (cells[p] != other) continue;
    do {
      p += step;
    } while (cells[p] == other);
    if (cells[p] == colour) return 1;
  }
  return 0;
}

namespace {

// Finds the discs that a disc of `colour` on `square` would turn and returns
// how many.  Each run is written down as it is walked and kept only when a
// disc of `colour` closes it.
inline int FindFlips(const int32_t* cells, int square, int colour, FlippedDiscs* turned) {
  const int other = -colour;
  int count = 0;
  for (unsigned m = kDirectionMasks.mask[square]; m != 0; m &= m - 1) {
    const int step = kBrambleSteps[std::countr_zero(m)];
    int p = square + step;
    if (cells[p] != other) continue;
    int kept = count;
    do {
      turned->cells[kept++] = p;
      p += step;
    } while (cells[p] == other);
    if (cells[p] == colour) count = kept;
  }
  turned->count = count;
  return count;
}

// Sets every recorded disc to `colour`.
inline void SetDiscs(int32_t* cells, int colour, const FlippedDiscs* turned) {
  for (int r = 0; r < turned->count; ++r) cells[turned->cells[r]] = colour;
}

}  // namespace

int PlayAndFlip(const BrambleBoard* source, BrambleBoard* target, int x, int y, int colour) {
  const int square = BrambleIndex(x, y);
  FlippedDiscs turned;
  if (FindFlips(source->cells, square, colour, &turned) == 0) return 0;
  std::memcpy(target->cells, source->cells, sizeof target->cells);
  target->cells[square] = colour;
  SetDiscs(target->cells, colour, &turned);
  return 1;
}

int PlayInPlace(BrambleBoard* board, int x, int y, int colour, FlippedDiscs* turned) {
  const int square = BrambleIndex(x, y);
  const int flips = FindFlips(board->cells, square, colour, turned);
  if (flips == 0) return 0;
  board->cells[square] = colour;
  SetDiscs(board->cells, colour, turned);
  return flips;
}

void TakeBack(BrambleBoard* board, int x, int y, int colour, const FlippedDiscs* turned) {
  const int square = BrambleIndex(x, y);
  board->cells[square] = 0;
  SetDiscs(board->cells, -colour, turned);
}

int CountFlips(const BrambleBoard* board, int x, int y, int colour) {
  FlippedDiscs turned;
  return FindFlips(board->cells, BrambleIndex(x, y), colour, &turned);
}

int DiscBalance(const BrambleBoard* board) {
  // The frame cells between the rows hold 0, so one run from a1 to h8 adds
  // up the 64 squares.
  int balance = 0;
  for (int i = BrambleIndex(1, 1); i <= BrambleIndex(8, 8); ++i) balance += board->cells[i];
  return balance;
}
