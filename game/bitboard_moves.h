#pragma once
// Move generation and flips on bitboards, written for speed: the referee's
// LegalMoves and Flips and the perft walks use these.  The functions are
// `static` on purpose: each file that includes this header gets its own copy,
// so the perft walks can be compiled once for any x86-64 and once with the
// popcnt/lzcnt instructions without the two copies being merged at link time.
//
// Bit i is column i % 8 (a..h), row i / 8 (1..8), as in game_board.h.
#include <bit>
#include <cstdint>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace game::bitboard {

// Opponent discs that a run along a row or a diagonal may pass through: the
// a and h columns are cut off so that no run wraps round to the next row.
constexpr uint64_t kInnerColumns = 0x7E7E7E7E7E7E7E7Eull;

// Squares where `own` may play against `other`: along each direction the
// runs of opponent discs that start next to an own disc are grown by
// doubling (1, 2, 4 then 6 discs), and the square after a run is a move.
[[gnu::always_inline]] static inline uint64_t ScalarMoves(uint64_t own, uint64_t other) {
  const uint64_t inner = other & kInnerColumns;
  uint64_t moves = 0;
  auto direction = [&](uint64_t through, int shift) {
    uint64_t up = through & (own << shift);
    uint64_t down = through & (own >> shift);
    up |= through & (up << shift);
    down |= through & (down >> shift);
    const uint64_t pairs_up = through & (through << shift);
    const uint64_t pairs_down = pairs_up >> shift;
    up |= pairs_up & (up << (2 * shift));
    down |= pairs_down & (down >> (2 * shift));
    up |= pairs_up & (up << (2 * shift));
    down |= pairs_down & (down >> (2 * shift));
    moves |= (up << shift) | (down >> shift);
  };
  direction(inner, 1);
  direction(other, 8);
  direction(inner, 7);
  direction(inner, 9);
  return moves & ~(own | other);
}

// The squares beyond each square in each direction, nearest first: toward
// higher bits (east, north-west, north, north-east) and toward lower bits.
struct Rays {
  uint64_t up[64][4];
  uint64_t down[64][4];
};

constexpr Rays MakeRays() {
  Rays rays{};
  constexpr int kColumnStep[4] = {1, -1, 0, 1};  // with row steps 0, 1, 1, 1
  constexpr int kRowStep[4] = {0, 1, 1, 1};
  for (int square = 0; square < 64; ++square) {
    for (int d = 0; d < 4; ++d) {
      for (int sign = 1; sign >= -1; sign -= 2) {
        uint64_t ray = 0;
        int column = square % 8 + sign * kColumnStep[d];
        int row = square / 8 + sign * kRowStep[d];
        while (column >= 0 && column < 8 && row >= 0 && row < 8) {
          ray |= uint64_t{1} << (row * 8 + column);
          column += sign * kColumnStep[d];
          row += sign * kRowStep[d];
        }
        (sign > 0 ? rays.up : rays.down)[square][d] = ray;
      }
    }
  }
  return rays;
}

inline constexpr Rays kRays = MakeRays();

// Discs turned by a move of `own` on the empty square `square` (0 when the
// move takes nothing).  Along each ray the first square that is not an
// opponent disc closes the run when it is an own disc: toward higher bits it
// is the lowest such bit, toward lower bits the highest.
[[gnu::always_inline]] static inline uint64_t ScalarFlips(uint64_t own, uint64_t other,
                                                          int square) {
  const uint64_t not_other = ~other;
  uint64_t flips = 0;
#pragma GCC unroll 4
  for (int d = 0; d < 4; ++d) {
    const uint64_t up = kRays.up[square][d];
    const uint64_t up_stop = up & not_other;
    const uint64_t up_first = up_stop & (0 - up_stop);
    const uint64_t up_closed = 0 - static_cast<uint64_t>((up_first & own) != 0);
    flips |= (up_first - 1) & up & up_closed;

    // Bit 0 stands in when nothing stops the run; it is then an opponent
    // disc or off the ray, so it closes nothing.
    const uint64_t down = kRays.down[square][d];
    const uint64_t down_stop = down & not_other;
    const uint64_t down_first = (uint64_t{1} << 63) >> std::countl_zero(down_stop | 1);
    const uint64_t down_closed = 0 - static_cast<uint64_t>((down_first & own & down_stop) != 0);
    flips |= down & (0 - (down_first << 1)) & down_closed;
  }
  return flips;
}

#if defined(__AVX2__)
// The same with the four directions side by side in one AVX2 register (lanes:
// east-west, north-west/south-east, north-south, north-east/south-west).
namespace avx2 {

[[gnu::always_inline]] static inline __m256i Shifts() { return _mm256_set_epi64x(9, 8, 7, 1); }
[[gnu::always_inline]] static inline __m256i DoubleShifts() {
  return _mm256_set_epi64x(18, 16, 14, 2);
}
// The opponent discs a run may pass through in each lane.
[[gnu::always_inline]] static inline __m256i Through(uint64_t other) {
  const uint64_t inner = other & kInnerColumns;
  return _mm256_set_epi64x(static_cast<int64_t>(inner), static_cast<int64_t>(other),
                           static_cast<int64_t>(inner), static_cast<int64_t>(inner));
}
[[gnu::always_inline]] static inline uint64_t OrLanes(__m256i v) {
  const __m128i half = _mm_or_si128(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  return static_cast<uint64_t>(
      _mm_cvtsi128_si64(_mm_or_si128(half, _mm_unpackhi_epi64(half, half))));
}

}  // namespace avx2

[[gnu::always_inline]] static inline uint64_t Moves(uint64_t own, uint64_t other) {
  const __m256i shift = avx2::Shifts();
  const __m256i shift2 = avx2::DoubleShifts();
  const __m256i through = avx2::Through(other);
  const __m256i mover = _mm256_set1_epi64x(static_cast<int64_t>(own));
  __m256i up = _mm256_and_si256(through, _mm256_sllv_epi64(mover, shift));
  __m256i down = _mm256_and_si256(through, _mm256_srlv_epi64(mover, shift));
  up = _mm256_or_si256(up, _mm256_and_si256(through, _mm256_sllv_epi64(up, shift)));
  down = _mm256_or_si256(down, _mm256_and_si256(through, _mm256_srlv_epi64(down, shift)));
  const __m256i pairs_up = _mm256_and_si256(through, _mm256_sllv_epi64(through, shift));
  const __m256i pairs_down = _mm256_srlv_epi64(pairs_up, shift);
  up = _mm256_or_si256(up, _mm256_and_si256(pairs_up, _mm256_sllv_epi64(up, shift2)));
  down = _mm256_or_si256(down, _mm256_and_si256(pairs_down, _mm256_srlv_epi64(down, shift2)));
  up = _mm256_or_si256(up, _mm256_and_si256(pairs_up, _mm256_sllv_epi64(up, shift2)));
  down = _mm256_or_si256(down, _mm256_and_si256(pairs_down, _mm256_srlv_epi64(down, shift2)));
  const __m256i moves =
      _mm256_or_si256(_mm256_sllv_epi64(up, shift), _mm256_srlv_epi64(down, shift));
  return avx2::OrLanes(moves) & ~(own | other);
}

// Toward higher bits the first square of each ray that is not an opponent
// disc closes the run when it is an own disc (its lowest bit, as in
// ScalarFlips); toward lower bits the runs are grown from the move.
[[gnu::always_inline]] static inline uint64_t Flips(uint64_t own, uint64_t other, int square) {
  const __m256i shift = avx2::Shifts();
  const __m256i shift2 = avx2::DoubleShifts();
  const __m256i through = avx2::Through(other);
  const __m256i opponent = _mm256_set1_epi64x(static_cast<int64_t>(other));
  const __m256i move = _mm256_set1_epi64x(static_cast<int64_t>(uint64_t{1} << square));
  const __m256i mover = _mm256_set1_epi64x(static_cast<int64_t>(own));
  const __m256i zero = _mm256_setzero_si256();

  const __m256i ray = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kRays.up[square]));
  const __m256i stop = _mm256_andnot_si256(opponent, ray);
  const __m256i first = _mm256_and_si256(stop, _mm256_sub_epi64(zero, stop));
  const __m256i up_open = _mm256_cmpeq_epi64(_mm256_and_si256(first, mover), zero);
  const __m256i up = _mm256_and_si256(ray, _mm256_add_epi64(first, _mm256_set1_epi64x(-1)));

  __m256i down = _mm256_and_si256(through, _mm256_srlv_epi64(move, shift));
  down = _mm256_or_si256(down, _mm256_and_si256(through, _mm256_srlv_epi64(down, shift)));
  const __m256i pairs_down = _mm256_and_si256(through, _mm256_srlv_epi64(through, shift));
  down = _mm256_or_si256(down, _mm256_and_si256(pairs_down, _mm256_srlv_epi64(down, shift2)));
  down = _mm256_or_si256(down, _mm256_and_si256(pairs_down, _mm256_srlv_epi64(down, shift2)));
  const __m256i down_open =
      _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_srlv_epi64(down, shift), mover), zero);
  return avx2::OrLanes(
      _mm256_or_si256(_mm256_andnot_si256(up_open, up), _mm256_andnot_si256(down_open, down)));
}
#else
[[gnu::always_inline]] static inline uint64_t Moves(uint64_t own, uint64_t other) {
  return ScalarMoves(own, other);
}
[[gnu::always_inline]] static inline uint64_t Flips(uint64_t own, uint64_t other, int square) {
  return ScalarFlips(own, other, square);
}
#endif

}  // namespace game::bitboard
