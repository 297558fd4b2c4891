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

// The runs that a disc of `colour` on `square` would flank: the step and the
// closing disc of each.  Returns the number of discs they hold.
struct Runs {
  int count;
  int steps[8];
  int ends[8];
};

inline int FindRuns(const int32_t* cells, int square, int colour, Runs* runs) {
  const int other = -colour;
  int flips = 0;
  runs->count = 0;
  for (unsigned m = kDirectionMasks.mask[square]; m != 0; m &= m - 1) {
    const int step = kBrambleSteps[std::countr_zero(m)];
    int p = square + step;
    if (cells[p] != other) continue;
    int length = 0;
    do {
      p += step;
      ++length;
    } while (cells[p] == other);
    if (cells[p] != colour) continue;
    runs->steps[runs->count] = step;
    runs->ends[runs->count] = p;
    ++runs->count;
    flips += length;
  }
  return flips;
}

}  // namespace

int PlayAndCountFlips(const BrambleBoard* source, BrambleBoard* target, int x, int y, int colour) {
  const int square = BrambleIndex(x, y);
  Runs runs;
  const int flips = FindRuns(source->cells, square, colour, &runs);
  if (flips == 0) return 0;
  std::memcpy(target->cells, source->cells, sizeof target->cells);
  int32_t* out = target->cells;
  out[square] = colour;
  for (int r = 0; r < runs.count; ++r) {
    for (int p = square + runs.steps[r]; p != runs.ends[r]; p += runs.steps[r]) out[p] = colour;
  }
  return flips;
}

int PlayAndFlip(const BrambleBoard* source, BrambleBoard* target, int x, int y, int colour) {
  return PlayAndCountFlips(source, target, x, y, colour) != 0;
}

int CountFlips(const BrambleBoard* board, int x, int y, int colour) {
  Runs runs;
  return FindRuns(board->cells, BrambleIndex(x, y), colour, &runs);
}

int DiscBalance(const BrambleBoard* board) {
  // The frame cells between the rows hold 0, so one run from a1 to h8 adds
  // up the 64 squares.
  int balance = 0;
  for (int i = BrambleIndex(1, 1); i <= BrambleIndex(8, 8); ++i) balance += board->cells[i];
  return balance;
}
