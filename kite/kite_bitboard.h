#pragma once
// Bitboards for Kite's fast searches: bit 8 * (row - 1) + (column - 1) is the
// square in that row and column (A1 bit 0, H1 bit 7, A2 bit 8, H8 bit 63).
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "rvs/rvs_board.h"

namespace kite {

constexpr uint64_t kNotFileA = 0xfefefefefefefefeULL;
constexpr uint64_t kNotFileH = 0x7f7f7f7f7f7f7f7fULL;

// A shift towards higher bits when kShift is positive, else towards lower.
template <int kShift>
constexpr uint64_t Shift(uint64_t b) {
  if constexpr (kShift > 0) {
    return b << kShift;
  } else {
    return b >> -kShift;
  }
}

// The squares from which `own` would flank a run of `other` towards kShift
// (a shift towards higher bits when positive), whatever those squares hold.
// Runs of up to six discs: two single steps, then two double steps over the
// pairs of `other`.  Along rows and diagonals `other` comes without columns A
// and H, so that no step wraps round into the next row.
template <int kShift>
inline uint64_t FlanksAlong(uint64_t own, uint64_t other) {
  uint64_t run = other & Shift<kShift>(own);
  run |= other & Shift<kShift>(run);
  const uint64_t pairs = other & Shift<kShift>(other);
  run |= pairs & Shift<2 * kShift>(run);
  run |= pairs & Shift<2 * kShift>(run);
  return Shift<kShift>(run);
}

constexpr uint64_t kInnerColumns = kNotFileA & kNotFileH;

// Squares where `own` captures at least one disc of `other`.
inline uint64_t LegalMoves(uint64_t own, uint64_t other) {
  const uint64_t inner = other & kInnerColumns;
  const uint64_t flanks = FlanksAlong<1>(own, inner) | FlanksAlong<-1>(own, inner) |
                          FlanksAlong<8>(own, other) | FlanksAlong<-8>(own, other) |
                          FlanksAlong<9>(own, inner) | FlanksAlong<-9>(own, inner) |
                          FlanksAlong<7>(own, inner) | FlanksAlong<-7>(own, inner);
  return flanks & ~(own | other);
}

#if defined(__SSE2__) && defined(__x86_64__)
// Shift and FlanksAlong on both halves of a register: two positions at once.
template <int kShift>
inline __m128i ShiftBoth(__m128i b) {
  if constexpr (kShift > 0) {
    return _mm_slli_epi64(b, kShift);
  } else {
    return _mm_srli_epi64(b, -kShift);
  }
}

template <int kShift>
inline __m128i FlanksAlongBoth(__m128i own, __m128i other) {
  __m128i run = _mm_and_si128(other, ShiftBoth<kShift>(own));
  run = _mm_or_si128(run, _mm_and_si128(other, ShiftBoth<kShift>(run)));
  const __m128i pairs = _mm_and_si128(other, ShiftBoth<kShift>(other));
  run = _mm_or_si128(run, _mm_and_si128(pairs, ShiftBoth<2 * kShift>(run)));
  run = _mm_or_si128(run, _mm_and_si128(pairs, ShiftBoth<2 * kShift>(run)));
  return ShiftBoth<kShift>(run);
}
#endif

// The legal moves of two positions, `own` to move in each: the two halves of
// one register where the target has SSE2, else one after the other.
inline void LegalMovesOfTwo(uint64_t own_a, uint64_t other_a, uint64_t own_b, uint64_t other_b,
                            uint64_t* a, uint64_t* b) {
#if defined(__SSE2__) && defined(__x86_64__)
  const __m128i own = _mm_set_epi64x(static_cast<long long>(own_b), static_cast<long long>(own_a));
  const __m128i other =
      _mm_set_epi64x(static_cast<long long>(other_b), static_cast<long long>(other_a));
  const __m128i inner =
      _mm_and_si128(other, _mm_set1_epi64x(static_cast<long long>(kInnerColumns)));
  const __m128i flanks = _mm_or_si128(
      _mm_or_si128(_mm_or_si128(FlanksAlongBoth<1>(own, inner), FlanksAlongBoth<-1>(own, inner)),
                   _mm_or_si128(FlanksAlongBoth<8>(own, other), FlanksAlongBoth<-8>(own, other))),
      _mm_or_si128(_mm_or_si128(FlanksAlongBoth<9>(own, inner), FlanksAlongBoth<-9>(own, inner)),
                   _mm_or_si128(FlanksAlongBoth<7>(own, inner), FlanksAlongBoth<-7>(own, inner))));
  const __m128i legal = _mm_andnot_si128(_mm_or_si128(own, other), flanks);
  *a = static_cast<uint64_t>(_mm_cvtsi128_si64(legal));
  *b = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(legal, legal)));
#else
  *a = LegalMoves(own_a, other_a);
  *b = LegalMoves(own_b, other_b);
#endif
}

// The squares beyond each square in each direction, up to the edge: rays
// towards higher bits first (1, 8, 9, 7), then towards lower (-1, -8, -9, -7).
struct Rays {
  uint64_t beyond[64][8];
};

constexpr Rays MakeRays() {
  constexpr int kSteps[8][2] = {{1, 0},  {0, 1},  {1, 1},   {-1, 1},
                                {-1, 0}, {0, -1}, {-1, -1}, {1, -1}};
  Rays rays{};
  for (int square = 0; square < 64; ++square) {
    for (int d = 0; d < 8; ++d) {
      int column = square % 8 + kSteps[d][0];
      int row = square / 8 + kSteps[d][1];
      while (column >= 0 && column < 8 && row >= 0 && row < 8) {
        rays.beyond[square][d] |= uint64_t{1} << (8 * row + column);
        column += kSteps[d][0];
        row += kSteps[d][1];
      }
    }
  }
  return rays;
}

inline constexpr Rays kRays = MakeRays();

// Along a ray towards higher bits the nearest disc that is not `other` is the
// lowest such bit; the run before it turns when that disc is `own`.  Both
// ray routines select by mask rather than branch: whether a ray turns
// anything is a coin toss to the branch predictor.
inline uint64_t FlipsUp(uint64_t ray, uint64_t own, uint64_t other) {
  const uint64_t stops = ray & ~other;
  const uint64_t nearest = stops & (~stops + 1);
  const uint64_t turns = 0 - static_cast<uint64_t>((nearest & own) != 0);
  return ray & (nearest - 1) & turns;
}

// Towards lower bits the nearest is the highest such bit.  Bit 0 stands in
// when the ray has no stop, so that the count of leading zeros needs no test
// for zero; it turns nothing, being either off the ray or a disc of `other`.
inline uint64_t FlipsDown(uint64_t ray, uint64_t own, uint64_t other) {
  const uint64_t stops = (ray & ~other) | 1;
  const uint64_t nearest = uint64_t{1} << (63 - std::countl_zero(stops));
  const uint64_t turns = 0 - static_cast<uint64_t>((nearest & own & ray) != 0);
  return ray & ~((nearest << 1) - 1) & turns;
}

// Discs of `other` that `own` turns by playing the square `move` (exactly
// one bit: an empty `move` would read beyond the table).
inline uint64_t Flips(uint64_t move, uint64_t own, uint64_t other) {
  const uint64_t* rays = kRays.beyond[std::countr_zero(move)];
  return FlipsUp(rays[0], own, other) | FlipsUp(rays[1], own, other) |
         FlipsUp(rays[2], own, other) | FlipsUp(rays[3], own, other) |
         FlipsDown(rays[4], own, other) | FlipsDown(rays[5], own, other) |
         FlipsDown(rays[6], own, other) | FlipsDown(rays[7], own, other);
}

// Flips for one square: the row by tables, the other rays constants, and
// only the rays of two squares or more, which can turn a disc, looked at.
// The solver's last plies call them through FlipsOn.
constexpr bool CanTurn(uint64_t ray) { return (ray & (ray - 1)) != 0; }

// The discs a move turns along its row, by tables: for a move at position p
// of a row, ends[p][o] holds the square beyond each run of the opponent's
// discs `o` next to p, when the run has a disc and the square is on the row;
// of those squares the mover's end runs that turn, and turned[p][e] holds the
// squares between p and each end in `e`.
struct RowFlips {
  uint8_t ends[8][256];
  uint8_t turned[8][256];
};

constexpr RowFlips MakeRowFlips() {
  RowFlips tables{};
  for (int position = 0; position < 8; ++position) {
    for (int line = 0; line < 256; ++line) {
      int ends = 0;
      int turned = 0;
      for (int step = -1; step <= 1; step += 2) {
        int p = position + step;
        while (p >= 0 && p < 8 && (line >> p & 1)) p += step;
        if (p != position + step && p >= 0 && p < 8) ends |= 1 << p;
        // `line` read as a set of ends: the squares up to the nearest.
        int run = 0;
        for (p = position + step; p >= 0 && p < 8; p += step) {
          if (line >> p & 1) {
            turned |= run;
            break;
          }
          run |= 1 << p;
        }
      }
      tables.ends[position][line] = static_cast<uint8_t>(ends);
      tables.turned[position][line] = static_cast<uint8_t>(turned);
    }
  }
  return tables;
}

inline constexpr RowFlips kRowFlips = MakeRowFlips();

template <int kBit>
uint64_t FlipsAt(uint64_t own, uint64_t other) {
  constexpr const uint64_t* rays = kRays.beyond[kBit];
  constexpr int kRow = kBit / 8;
  constexpr int kColumn = kBit % 8;
  const unsigned row_other = static_cast<unsigned>(other >> (8 * kRow)) & 0xff;
  const unsigned row_own = static_cast<unsigned>(own >> (8 * kRow)) & 0xff;
  uint64_t flips = uint64_t{kRowFlips.turned[kColumn][kRowFlips.ends[kColumn][row_other] & row_own]}
                   << (8 * kRow);
  if constexpr (CanTurn(rays[1])) flips |= FlipsUp(rays[1], own, other);
  if constexpr (CanTurn(rays[2])) flips |= FlipsUp(rays[2], own, other);
  if constexpr (CanTurn(rays[3])) flips |= FlipsUp(rays[3], own, other);
  if constexpr (CanTurn(rays[5])) flips |= FlipsDown(rays[5], own, other);
  if constexpr (CanTurn(rays[6])) flips |= FlipsDown(rays[6], own, other);
  if constexpr (CanTurn(rays[7])) flips |= FlipsDown(rays[7], own, other);
  return flips;
}

using FlipRoutine = uint64_t (*)(uint64_t own, uint64_t other);

template <int... kBits>
constexpr std::array<FlipRoutine, 64> MakeFlipRoutines(std::integer_sequence<int, kBits...>) {
  return {&FlipsAt<kBits>...};
}

inline constexpr std::array<FlipRoutine, 64> kFlipRoutines =
    MakeFlipRoutines(std::make_integer_sequence<int, 64>{});

// Flips(uint64_t{1} << bit, own, other) by the square's own routine.
inline uint64_t FlipsOn(int bit, uint64_t own, uint64_t other) {
  return kFlipRoutines[bit](own, other);
}

// With one empty square left every other square holds a disc, so what a move
// there turns along a line depends only on which of the line's squares are
// the mover's: kLastFlipCount[position][mover's bits] counts the discs turned
// along a line of eight by a move at `position`.  Squares beyond a shorter
// line read as the opponent's discs running to the edge, which turn nothing.
struct LastFlipCounts {
  uint8_t along[8][256];
};

constexpr LastFlipCounts MakeLastFlipCounts() {
  LastFlipCounts counts{};
  for (int position = 0; position < 8; ++position) {
    for (int mine = 0; mine < 256; ++mine) {
      int total = 0;
      for (int step = -1; step <= 1; step += 2) {
        int run = 0;
        int p = position + step;
        while (p >= 0 && p < 8 && !(mine >> p & 1)) {
          ++run;
          p += step;
        }
        if (p >= 0 && p < 8) total += run;
      }
      counts.along[position][mine] = static_cast<uint8_t>(total);
    }
  }
  return counts;
}

inline constexpr LastFlipCounts kLastFlipCounts = MakeLastFlipCounts();

// The two diagonals through each square: down-right (row - column fixed) and
// down-left (row + column fixed).
struct Diagonals {
  uint64_t down_right[64];
  uint64_t down_left[64];
};

constexpr Diagonals MakeDiagonals() {
  Diagonals diagonals{};
  for (int square = 0; square < 64; ++square) {
    for (int other = 0; other < 64; ++other) {
      const int row = square / 8 - other / 8;
      const int column = square % 8 - other % 8;
      if (row == column) diagonals.down_right[square] |= uint64_t{1} << other;
      if (row == -column) diagonals.down_left[square] |= uint64_t{1} << other;
    }
  }
  return diagonals;
}

inline constexpr Diagonals kDiagonals = MakeDiagonals();

// A line's discs gathered into one byte by column (a diagonal has one square
// per column), and a column's by row.
inline unsigned ByColumn(uint64_t line) {
  return static_cast<unsigned>((line * 0x0101010101010101ULL) >> 56);
}
inline unsigned ColumnByRow(uint64_t discs, int column) {
  return static_cast<unsigned>(
      (((discs >> column) & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56);
}

// Discs that `mover` turns by playing the square `bit` when it is the only
// empty square (every other square holds a disc of `mover` or of the
// opponent).
inline int LastFlipCount(int bit, uint64_t mover) {
  const int row = bit / 8;
  const int column = bit % 8;
  const auto& along = kLastFlipCounts.along;
  return along[column][(mover >> (8 * row)) & 0xff] + along[row][ColumnByRow(mover, column)] +
         along[column][ByColumn(mover & kDiagonals.down_right[bit])] +
         along[column][ByColumn(mover & kDiagonals.down_left[bit])];
}

// Population count without the POPCNT instruction, which the 32-bit Windows
// build cannot assume; the library call it would otherwise become is slower.
inline int Count(uint64_t b) {
  b = b - ((b >> 1) & 0x5555555555555555ULL);
  b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
  b = (b + (b >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<int>((b * 0x0101010101010101ULL) >> 56);
}

// The squares next to any square of `b`.
constexpr uint64_t Neighbours(uint64_t b) {
  const uint64_t sideways = ((b << 1) & kNotFileA) | ((b >> 1) & kNotFileH);
  const uint64_t row = b | sideways;
  return sideways | (row << 8) | (row >> 8);
}
inline int FirstSquare(uint64_t b) { return std::countr_zero(b); }

// Bit of an RvsBoard index, and the other way round.
constexpr int BitOfIndex(int index) { return 8 * (index / 9 - 1) + (index % 9 - 1); }
constexpr int IndexOfBit(int bit) { return 9 * (bit / 8 + 1) + bit % 8 + 1; }

// The discs of colour 1 and colour -1 of an RvsBoard.
void SplitBoard(const RvsBoard* board, uint64_t* plus, uint64_t* minus);

// The RvsBoard of two disc sets, walls and all.
void JoinBoard(uint64_t plus, uint64_t minus, RvsBoard* board);

// The cells of the 64 squares in bit order: 1, -1 or kEmpty.
void CellsByBit(uint64_t plus, uint64_t minus, int8_t* cells);

}  // namespace kite
