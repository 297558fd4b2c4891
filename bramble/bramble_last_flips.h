#pragma once
// How many discs a move on the board's last empty square turns, from tables
// instead of walking the eight rays: with every other square filled, what a
// line turns depends only on which of its squares are the mover's.
#include <cstdint>
#include <initializer_list>

namespace bramble_last_flips {

// kTurned.count[p][line]: the discs turned along an eight-square line by a
// disc placed at position p, where bit i of `line` says that position i
// holds one of the mover's discs and any other position the other side's
// (bit p itself is not looked at).
struct TurnedTable {
  uint8_t count[8][256];
};

constexpr TurnedTable MakeTurnedTable() {
  TurnedTable table{};
  for (int p = 0; p < 8; ++p) {
    for (int line = 0; line < 256; ++line) {
      int turned = 0;
      for (int step : {-1, 1}) {
        int run = 0;
        int i = p + step;
        while (i >= 0 && i < 8 && !(line & (1 << i))) {
          ++run;
          i += step;
        }
        if (i >= 0 && i < 8) turned += run;
      }
      table.count[p][line] = static_cast<uint8_t>(turned);
    }
  }
  return table;
}

inline constexpr TurnedTable kTurned = MakeTurnedTable();

// The two diagonals through each square.
struct DiagonalTable {
  uint64_t rising[64];   // towards h8 and a1
  uint64_t falling[64];  // towards a8 and h1
};

constexpr DiagonalTable MakeDiagonalTable() {
  DiagonalTable table{};
  for (int square = 0; square < 64; ++square) {
    const int x = square % 8;
    const int y = square / 8;
    for (int other = 0; other < 64; ++other) {
      const int ox = other % 8;
      const int oy = other / 8;
      if (ox - x == oy - y) table.rising[square] |= uint64_t{1} << other;
      if (ox - x == y - oy) table.falling[square] |= uint64_t{1} << other;
    }
  }
  return table;
}

inline constexpr DiagonalTable kDiagonals = MakeDiagonalTable();

// The squares of a line with one square per column, gathered into a byte by
// column (bit x = column x): no two of them share a column, so the product
// adds them up without carries.
inline unsigned ByColumn(uint64_t line) {
  return static_cast<unsigned>((line * 0x0101010101010101ull) >> 56);
}

}  // namespace bramble_last_flips

// The discs a disc of `mover` on `square` turns when every other square is
// filled, `mover`'s discs and the rest the other side's.  Squares off the
// board's edge read as the other side's, which turns nothing: a run needs a
// mover's disc at its far end.
inline int LastFlipCount(uint64_t mover, int square) {
  using namespace bramble_last_flips;
  const int x = square & 7;
  const int y = square >> 3;
  const unsigned row = static_cast<unsigned>(mover >> (8 * y)) & 0xFF;
  // Column x gathered into a byte by row (bit y = row y).
  const unsigned column =
      static_cast<unsigned>((((mover >> x) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
  return kTurned.count[x][row] + kTurned.count[y][column] +
         kTurned.count[x][ByColumn(mover & kDiagonals.rising[square])] +
         kTurned.count[x][ByColumn(mover & kDiagonals.falling[square])];
}
