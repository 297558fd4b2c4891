#pragma once
// Bit masks of the 64 cells (bit i is cell i = 8*x + y) that make Ember's
// move generation cheap: one pass over the board finds the cells of a code,
// and a flood through the opponent's discs finds every legal square at once.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bit i set where board[i] == value, eight bytes at a time (any target).
inline uint64_t CellMaskPortable(const uint8_t* board, uint8_t value) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t pattern = 0x0101010101010101ull * value;
  uint64_t mask = 0;
  for (int word = 0; word < 8; ++word) {
    uint64_t bytes;
    std::memcpy(&bytes, board + 8 * word, 8);  // little-endian: byte k is cell 8*word + k
    const uint64_t diff = bytes ^ pattern;
    const uint64_t equal = ~(((diff & kLow7) + kLow7) | diff) & kHigh;
    // Gathers the top bit of each byte into the top byte, byte k to bit 56 + k.
    mask |= (((equal >> 7) * 0x0102040810204080ull) >> 56) << (8 * word);
  }
  return mask;
}

// The same, with SSE2 where the target has it.
inline uint64_t CellMask(const uint8_t* board, uint8_t value) {
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi8(static_cast<char>(value));
  uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + 16 * part));
    const uint32_t bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
    mask |= static_cast<uint64_t>(bits) << (16 * part);
  }
  return mask;
#else
  return CellMaskPortable(board, value);
#endif
}

// Number of set bits, inline: without a popcount instruction in the target's
// base set the compiler would call the run-time library for std::popcount.
inline int CountBits(uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ull;
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((bits * 0x0101010101010101ull) >> 56);
}

// Squares in `empty` from which a run of one or more `opponent` cells
// leads in a straight line to a cell of `own`, or, when `edge_closes`, to the
// edge of the board (cells off the board read as empty, so they close a run
// for the code 0).
uint64_t LegalSquareMask(uint64_t own, uint64_t opponent, uint64_t empty, bool edge_closes);

// Discs of `opponent` that `own` turns by playing on `cell` (empty).
uint64_t FlipMask(uint64_t own, uint64_t opponent, int cell);

// The cells next to each cell: a move turns nothing unless one of them
// holds an opponent's disc.
struct EmberNeighbours {
  uint64_t of[64];
};

constexpr EmberNeighbours MakeEmberNeighbours() {
  EmberNeighbours neighbours{};
  for (int cell = 0; cell < 64; ++cell) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const int x = cell / 8 + dx;
        const int y = cell % 8 + dy;
        if ((dx || dy) && x >= 0 && x < 8 && y >= 0 && y < 8) {
          neighbours.of[cell] |= 1ull << (8 * x + y);
        }
      }
    }
  }
  return neighbours;
}

inline constexpr EmberNeighbours kEmberNeighbours = MakeEmberNeighbours();

// Writes the 64 cells: `code_a` where `a` has its bit, `code_b` where `b`
// has, 0 elsewhere (`a` and `b` share no bit).
void WriteCells(uint8_t* board, uint64_t a, uint8_t code_a, uint64_t b, uint8_t code_b);
