#include "kite/kite_bitboard.h"

#include <array>
#include <cstring>

namespace kite {

namespace {

// Each bit of a byte spread to the low bit of its own byte.
constexpr std::array<uint64_t, 256> kSpreadBits = [] {
  std::array<uint64_t, 256> table{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int i = 0; i < 8; ++i) {
      if (bits & (1 << i)) table[bits] |= uint64_t{1} << (8 * i);
    }
  }
  return table;
}();

// An empty board inside its walls.
constexpr RvsBoard kEmptyBoard = [] {
  RvsBoard board{};
  for (int i = 0; i < kRvsBoardCells; ++i) board.cells[i] = kWall;
  for (int index = 10; index <= 80; ++index) {
    if (index % 9 != 0) board.cells[index] = kEmpty;
  }
  return board;
}();

// Row `row`'s eight cells, column A in the lowest byte (every target is
// little-endian): a disc of colour 1 is the byte 0x01, one of colour -1 0xff.
inline uint64_t RowCells(uint64_t plus, uint64_t minus, int row) {
  return kSpreadBits[(plus >> (8 * row)) & 0xff] | kSpreadBits[(minus >> (8 * row)) & 0xff] * 0xff;
}

}  // namespace

void SplitBoard(const RvsBoard* board, uint64_t* plus, uint64_t* minus) {
  uint64_t p = 0;
  uint64_t m = 0;
  for (int bit = 0; bit < 64; ++bit) {
    const int8_t cell = board->cells[IndexOfBit(bit)];
    if (cell == 1) p |= uint64_t{1} << bit;
    if (cell == -1) m |= uint64_t{1} << bit;
  }
  *plus = p;
  *minus = m;
}

void JoinBoard(uint64_t plus, uint64_t minus, RvsBoard* board) {
  std::memcpy(board->cells, kEmptyBoard.cells, sizeof board->cells);
  for (int row = 0; row < 8; ++row) {
    const uint64_t cells = RowCells(plus, minus, row);
    std::memcpy(board->cells + 9 * row + 10, &cells, 8);
  }
}

void CellsByBit(uint64_t plus, uint64_t minus, int8_t* cells) {
  for (int row = 0; row < 8; ++row) {
    const uint64_t row_cells = RowCells(plus, minus, row);
    std::memcpy(cells + 8 * row, &row_cells, 8);
  }
}

}  // namespace kite
