#pragma once
// Bramble's positions as two 64-bit sets, for the fast searches and the fast
// evaluation.  Square (x, y) of the BrambleBoard (x, y = 1..8) is bit
// (x - 1) + 8 * (y - 1): row 1 is the low byte, a1 bit 0, h1 bit 7, h8 bit 63.
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <utility>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "bramble/bramble_board.h"

constexpr int BitSquare(int x, int y) { return (x - 1) + 8 * (y - 1); }
constexpr uint64_t BitOf(int square) { return uint64_t{1} << square; }

// The discs of a BrambleBoard: `own` the +1 cells, `opponent` the -1 cells.
struct BitPosition {
  uint64_t own;
  uint64_t opponent;
};

inline BitPosition ToBitPosition(const BrambleBoard* board) {
  BitPosition p{0, 0};
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int cell = board->cells[BrambleIndex(x, y)];
      if (cell > 0) p.own |= BitOf(BitSquare(x, y));
      if (cell < 0) p.opponent |= BitOf(BitSquare(x, y));
    }
  }
  return p;
}

inline uint64_t SquaresOf(const CandidateList* list) {
  uint64_t squares = 0;
  for (int n = 0; n < list->count; ++n) {
    squares |= BitOf(BitSquare(list->entries[n].x, list->entries[n].y));
  }
  return squares;
}

// Without a population-count instruction in the target, std::popcount is a
// library call; the searches count bits at every node, so count inline.
inline int CountBits(uint64_t bits) {
#ifdef __POPCNT__
  return std::popcount(bits);
#else
  bits -= (bits >> 1) & 0x5555555555555555ull;
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((bits * 0x0101010101010101ull) >> 56);
#endif
}

constexpr uint64_t kCornerSquares = 0x8100000000000081ull;

// CountBits(bits) + CountBits(bits & kCornerSquares) in one count: after the first
// step of CountBits each pair of bits holds its count (at most 2), and a
// corner adds one more to its pair (a1 and a8 are a pair's low bit, h1 and
// h8 its high one); no sum that follows overflows its field.
inline int CountWithCorners(uint64_t bits) {
#ifdef __POPCNT__
  return CountBits(bits) + CountBits(bits & kCornerSquares);
#else
  uint64_t pairs = bits - ((bits >> 1) & 0x5555555555555555ull);
  pairs += (bits & 0x0100000000000001ull) + ((bits & 0x8000000000000080ull) >> 1);
  pairs = (pairs & 0x3333333333333333ull) + ((pairs >> 2) & 0x3333333333333333ull);
  pairs = (pairs + (pairs >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((pairs * 0x0101010101010101ull) >> 56);
#endif
}

namespace bramble_bits {

constexpr uint64_t kNotColumnA = 0xFEFEFEFEFEFEFEFEull;
constexpr uint64_t kNotColumnH = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kInnerColumns = 0x7E7E7E7E7E7E7E7Eull;

// Squares from which `mover` would flank a run of `other` in the direction
// of `shift` (positive shifts towards higher bits), whatever they hold.
template <int kShift>
inline uint64_t FlanksOneWay(uint64_t mover, uint64_t other) {
  const auto step = [](uint64_t b) { return kShift > 0 ? b << kShift : b >> -kShift; };
  const auto two_steps = [](uint64_t b) {
    return kShift > 0 ? b << (2 * kShift) : b >> (-2 * kShift);
  };
  // Runs of up to six discs: two single steps, then two double steps over
  // pairs of `other`.
  uint64_t run = other & step(mover);
  run |= other & step(run);
  const uint64_t pairs = other & step(other);
  run |= pairs & two_steps(run);
  run |= pairs & two_steps(run);
  return step(run);
}

// One step towards each of the eight neighbours, no wrap between rows.
inline uint64_t Neighbours(uint64_t b) {
  const uint64_t sides = ((b << 1) & kNotColumnA) | ((b >> 1) & kNotColumnH);
  const uint64_t row = b | sides;
  return sides | (row << 8) | (row >> 8);
}

}  // namespace bramble_bits

// Every square on which a disc of `mover` would flank at least one run of
// `other`, whatever the square holds (as CanFlip answers), one direction at
// a time: the form for targets without SSE2, and the tests' reference.
inline uint64_t FlankingSquaresPortable(uint64_t mover, uint64_t other) {
  using namespace bramble_bits;
  const uint64_t inner = other & kInnerColumns;
  return FlanksOneWay<1>(mover, inner) | FlanksOneWay<-1>(mover, inner) |
         FlanksOneWay<8>(mover, other) | FlanksOneWay<-8>(mover, other) |
         FlanksOneWay<7>(mover, inner) | FlanksOneWay<-7>(mover, inner) |
         FlanksOneWay<9>(mover, inner) | FlanksOneWay<-9>(mover, inner);
}

#if defined(__SSE2__) && defined(__x86_64__)
namespace bramble_bits {

// FlanksOneWay towards higher bits on both halves of a register.
template <int kShift>
inline __m128i FlanksUpBoth(__m128i mover, __m128i other) {
  __m128i run = _mm_and_si128(other, _mm_slli_epi64(mover, kShift));
  run = _mm_or_si128(run, _mm_and_si128(other, _mm_slli_epi64(run, kShift)));
  const __m128i pairs = _mm_and_si128(other, _mm_slli_epi64(other, kShift));
  run = _mm_or_si128(run, _mm_and_si128(pairs, _mm_slli_epi64(run, 2 * kShift)));
  run = _mm_or_si128(run, _mm_and_si128(pairs, _mm_slli_epi64(run, 2 * kShift)));
  return _mm_slli_epi64(run, kShift);
}

}  // namespace bramble_bits

// The same squares, six directions two at a time: the high half holds the
// board upside down (rows reversed), where a step towards higher bits is a
// step towards lower bits of the board (7 there is -9 here, 9 is -7, 8 is
// -8). Along the rows the halves would repeat each other, so the row
// stays in ordinary registers, alongside.
inline uint64_t FlankingSquares(uint64_t mover, uint64_t other) {
  using namespace bramble_bits;
  const uint64_t inner = other & kInnerColumns;
  const __m128i m = _mm_set_epi64x(static_cast<long long>(__builtin_bswap64(mover)),
                                   static_cast<long long>(mover));
  const __m128i o = _mm_set_epi64x(static_cast<long long>(__builtin_bswap64(other)),
                                   static_cast<long long>(other));
  const __m128i in = _mm_and_si128(o, _mm_set1_epi64x(static_cast<long long>(kInnerColumns)));
  const __m128i both = _mm_or_si128(_mm_or_si128(FlanksUpBoth<7>(m, in), FlanksUpBoth<9>(m, in)),
                                    FlanksUpBoth<8>(m, o));
  const uint64_t low = static_cast<uint64_t>(_mm_cvtsi128_si64(both));
  const uint64_t high = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(both, both)));
  return low | __builtin_bswap64(high) | FlanksOneWay<1>(mover, inner) |
         FlanksOneWay<-1>(mover, inner);
}
#else
inline uint64_t FlankingSquares(uint64_t mover, uint64_t other) {
  return FlankingSquaresPortable(mover, other);
}
#endif

// The legal moves of `mover`.
inline uint64_t LegalMoves(uint64_t mover, uint64_t other) {
  return FlankingSquares(mover, other) & ~(mover | other);
}

// The legal moves of two sides: `mover` and `other` on the same board
// (LegalMovesOfBoth), or the first and the second position (LegalMovesOfTwo).
struct BothMoves {
  uint64_t mover;
  uint64_t other;
};

#if defined(__SSE2__) && defined(__x86_64__)
namespace bramble_bits {

// FlanksOneWay towards lower bits on both halves of a register.
template <int kShift>
inline __m128i FlanksDownBoth(__m128i mover, __m128i other) {
  __m128i run = _mm_and_si128(other, _mm_srli_epi64(mover, kShift));
  run = _mm_or_si128(run, _mm_and_si128(other, _mm_srli_epi64(run, kShift)));
  const __m128i pairs = _mm_and_si128(other, _mm_srli_epi64(other, kShift));
  run = _mm_or_si128(run, _mm_and_si128(pairs, _mm_srli_epi64(run, 2 * kShift)));
  run = _mm_or_si128(run, _mm_and_si128(pairs, _mm_srli_epi64(run, 2 * kShift)));
  return _mm_srli_epi64(run, kShift);
}

// The legal moves of two positions at once (`mover1` to move against
// `other1`, and `mover2` against `other2`): the low half for the first,
// the high one for the second, all eight directions.
inline __m128i LegalMovesOfTwoHalves(uint64_t mover1, uint64_t other1, uint64_t mover2,
                                     uint64_t other2) {
  const __m128i m = _mm_set_epi64x(static_cast<long long>(mover2), static_cast<long long>(mover1));
  const __m128i o = _mm_set_epi64x(static_cast<long long>(other2), static_cast<long long>(other1));
  const __m128i in = _mm_and_si128(o, _mm_set1_epi64x(static_cast<long long>(kInnerColumns)));
  const __m128i up = _mm_or_si128(_mm_or_si128(FlanksUpBoth<1>(m, in), FlanksUpBoth<7>(m, in)),
                                  _mm_or_si128(FlanksUpBoth<8>(m, o), FlanksUpBoth<9>(m, in)));
  const __m128i down =
      _mm_or_si128(_mm_or_si128(FlanksDownBoth<1>(m, in), FlanksDownBoth<7>(m, in)),
                   _mm_or_si128(FlanksDownBoth<8>(m, o), FlanksDownBoth<9>(m, in)));
  return _mm_andnot_si128(_mm_or_si128(m, o), _mm_or_si128(up, down));
}

}  // namespace bramble_bits

inline BothMoves LegalMovesOfTwo(uint64_t mover1, uint64_t other1, uint64_t mover2,
                                 uint64_t other2) {
  const __m128i flanks = bramble_bits::LegalMovesOfTwoHalves(mover1, other1, mover2, other2);
  return {static_cast<uint64_t>(_mm_cvtsi128_si64(flanks)),
          static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(flanks, flanks)))};
}

// CountWithCorners of the mover's legal moves minus that of the other
// side's, both counted in their halves of the register.
inline int MobilityBalance(uint64_t mover, uint64_t other) {
  const __m128i moves = bramble_bits::LegalMovesOfTwoHalves(mover, other, other, mover);
  const __m128i m55 = _mm_set1_epi64x(0x5555555555555555ll);
  const __m128i m33 = _mm_set1_epi64x(0x3333333333333333ll);
  const __m128i corners_low = _mm_set1_epi64x(0x0100000000000001ll);
  const __m128i corners_high = _mm_set1_epi64x(static_cast<long long>(0x8000000000000080ull));
  __m128i pairs = _mm_sub_epi64(moves, _mm_and_si128(_mm_srli_epi64(moves, 1), m55));
  pairs =
      _mm_add_epi64(pairs, _mm_add_epi64(_mm_and_si128(moves, corners_low),
                                         _mm_srli_epi64(_mm_and_si128(moves, corners_high), 1)));
  pairs = _mm_add_epi64(_mm_and_si128(pairs, m33), _mm_and_si128(_mm_srli_epi64(pairs, 2), m33));
  pairs = _mm_and_si128(_mm_add_epi64(pairs, _mm_srli_epi64(pairs, 4)),
                        _mm_set1_epi64x(0x0F0F0F0F0F0F0F0Fll));
  // Each half's bytes summed.
  const __m128i sums = _mm_sad_epu8(pairs, _mm_setzero_si128());
  return _mm_cvtsi128_si32(sums) - _mm_extract_epi16(sums, 4);
}
#else
inline BothMoves LegalMovesOfTwo(uint64_t mover1, uint64_t other1, uint64_t mover2,
                                 uint64_t other2) {
  return {LegalMoves(mover1, other1), LegalMoves(mover2, other2)};
}

inline int MobilityBalance(uint64_t mover, uint64_t other) {
  return CountWithCorners(LegalMoves(mover, other)) - CountWithCorners(LegalMoves(other, mover));
}
#endif

// Both sides at once: `mover`'s moves and `other`'s.
inline BothMoves LegalMovesOfBoth(uint64_t mover, uint64_t other) {
  return LegalMovesOfTwo(mover, other, other, mover);
}

// The squares around the discs of `b` (not the discs themselves, unless
// they touch another disc of `b`).
inline uint64_t NeighbourSquares(uint64_t b) { return bramble_bits::Neighbours(b); }

namespace bramble_bits {

// For every square, the squares along each direction away from it: the
// first four directions run towards higher bits, the last four towards
// lower ones.
struct Rays {
  uint64_t ray[64][8];
};

constexpr Rays MakeRays() {
  constexpr int kDx[8] = {1, 0, 1, -1, -1, 0, -1, 1};
  constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  Rays rays{};
  for (int square = 0; square < 64; ++square) {
    for (int d = 0; d < 8; ++d) {
      int x = square % 8 + kDx[d];
      int y = square / 8 + kDy[d];
      uint64_t ray = 0;
      while (x >= 0 && x < 8 && y >= 0 && y < 8) {
        ray |= uint64_t{1} << (x + 8 * y);
        x += kDx[d];
        y += kDy[d];
      }
      rays.ray[square][d] = ray;
    }
  }
  return rays;
}

inline constexpr Rays kRays = MakeRays();

}  // namespace bramble_bits

namespace bramble_bits {

// Turned discs along one eight-square line, the moving disc at position p:
// outflank[p][o] holds the squares that end a run of the other side's discs
// `o` next to p (the first square past the run in each direction, when the
// run is not empty and the square is on the line); of those, the mover's
// end runs that turn, and turned[p][ends] holds the squares between p and
// each end.
struct LineFlipTables {
  uint8_t outflank[8][256];
  uint8_t turned[8][256];
};

constexpr LineFlipTables MakeLineFlipTables() {
  LineFlipTables t{};
  for (int p = 0; p < 8; ++p) {
    for (int line = 0; line < 256; ++line) {
      int ends = 0;
      int turned = 0;
      for (int step : {-1, 1}) {
        int i = p + step;
        while (i >= 0 && i < 8 && (line & (1 << i))) i += step;
        if (i != p + step && i >= 0 && i < 8) ends |= 1 << i;
        // `line` read as a set of ends: the squares from p to an end.
        int run = 0;
        for (int j = p + step; j >= 0 && j < 8; j += step) {
          if (line & (1 << j)) {
            turned |= run;
            break;
          }
          run |= 1 << j;
        }
      }
      t.outflank[p][line] = static_cast<uint8_t>(ends);
      t.turned[p][line] = static_cast<uint8_t>(turned);
    }
  }
  return t;
}

inline constexpr LineFlipTables kLineFlips = MakeLineFlipTables();

// The turned squares of a line gathered into a byte, for the disc at p.
inline unsigned TurnedOnLine(int p, unsigned other_line, unsigned mover_line) {
  return kLineFlips.turned[p][kLineFlips.outflank[p][other_line] & mover_line];
}

// The row's turned discs for a disc of `mover` on `square`, from the line
// tables.
inline uint64_t FlippedOnRow(uint64_t mover, uint64_t other, int square) {
  const int x = square & 7;
  const int y = square >> 3;
  const unsigned row_other = static_cast<unsigned>(other >> (8 * y)) & 0xFF;
  const unsigned row_mover = static_cast<unsigned>(mover >> (8 * y)) & 0xFF;
  return uint64_t{TurnedOnLine(x, row_other, row_mover)} << (8 * y);
}

// A ray with fewer than two squares turns nothing.
constexpr bool LongEnough(uint64_t ray) { return (ray & (ray - 1)) != 0; }

// The discs of `other` that a disc of `mover` on square kSquare turns: the
// row from the line tables, the other directions without branches (which
// of them turn discs is too random to predict), those with fewer than two
// squares left out, the rays constants.  The form for targets without
// SSE2, and the tests' reference.
template <int kSquare>
uint64_t FlippedAtPortable(uint64_t mover, uint64_t other) {
  constexpr const uint64_t* rays = kRays.ray[kSquare];
  uint64_t flipped = FlippedOnRow(mover, other, kSquare);
  const auto up = [&](uint64_t ray) {
    // Towards higher bits: the lowest square of the ray that is not
    // `other` ends a run when it is the mover's.
    const uint64_t open = ray & ~other;
    const uint64_t end = open & (0 - open) & mover;
    flipped |= (end - (end != 0)) & ray;
  };
  const auto down = [&](uint64_t ray) {
    // Towards lower bits: the highest such square.  Bit 0 stands in when
    // there is none; then it is off the ray or `other`'s, so it ends nothing.
    const uint64_t end = (uint64_t{1} << (63 - std::countl_zero((ray & ~other) | 1))) & ray & mover;
    flipped |= (0 - (end << 1)) & ray;
  };
  if constexpr (LongEnough(rays[1])) up(rays[1]);
  if constexpr (LongEnough(rays[2])) up(rays[2]);
  if constexpr (LongEnough(rays[3])) up(rays[3]);
  if constexpr (LongEnough(rays[5])) down(rays[5]);
  if constexpr (LongEnough(rays[6])) down(rays[6]);
  if constexpr (LongEnough(rays[7])) down(rays[7]);
  return flipped;
}

using FlipRoutine = uint64_t (*)(uint64_t mover, uint64_t other);

template <int... kSquares>
constexpr std::array<FlipRoutine, 64> MakePortableFlipRoutines(
    std::integer_sequence<int, kSquares...>) {
  return {&FlippedAtPortable<kSquares>...};
}

inline constexpr std::array<FlipRoutine, 64> kPortableFlipRoutines =
    MakePortableFlipRoutines(std::make_integer_sequence<int, 64>{});

#if defined(__SSE2__) && defined(__x86_64__)
// For each square, its columns and diagonals two at a time: a ray towards
// higher bits in the low half, one towards lower bits upside down (rows
// reversed) in the high half, where it runs towards higher bits too; rays
// with fewer than two squares are left empty.
struct alignas(16) RayPairs {
  uint64_t half[64][6];
};

constexpr RayPairs MakeRayPairs() {
  RayPairs pairs{};
  for (int square = 0; square < 64; ++square) {
    const auto used = [&](int d) {
      return LongEnough(kRays.ray[square][d]) ? kRays.ray[square][d] : 0;
    };
    // The diagonals paired by their column step.
    const int kDirections[6] = {1, 5, 2, 7, 3, 6};
    for (int n = 0; n < 6; ++n) {
      const uint64_t ray = used(kDirections[n]);
      pairs.half[square][n] = n % 2 == 0 ? ray : __builtin_bswap64(ray);
    }
  }
  return pairs;
}

inline constexpr RayPairs kRayPairs = MakeRayPairs();

// The discs turned along a ray towards higher bits in each half of the
// registers: the ray ends at its lowest square that is not `other`'s, and
// turns the squares before that end when it is the mover's.
inline __m128i TurnedUpBoth(__m128i mover, __m128i other, __m128i ray) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i open = _mm_andnot_si128(other, ray);
  const __m128i end = _mm_and_si128(_mm_and_si128(open, _mm_sub_epi64(zero, open)), mover);
  // All ones in a half whose end is set (0 - end has its top bit set), so
  // adding it gives end - 1, the squares before the end; 0 elsewhere.
  const __m128i ended =
      _mm_shuffle_epi32(_mm_srai_epi32(_mm_sub_epi64(zero, end), 31), _MM_SHUFFLE(3, 3, 1, 1));
  return _mm_and_si128(_mm_add_epi64(end, ended), ray);
}
#endif

}  // namespace bramble_bits

// The discs of `other` that a disc of `mover` on `square` would turn (0:
// not a move there).  The square's own content is not looked at.  On
// x86-64 one inline SSE2 routine for every square: the row from the line
// tables, the six other directions in three pairs from kRayPairs, the
// board upside down in the high half (an indirect call per move costs more
// than the rays' constants save).  Elsewhere one routine per square, its
// lines' masks constants.
#if defined(__SSE2__) && defined(__x86_64__)
inline uint64_t FlippedBy(uint64_t mover, uint64_t other, int square) {
  using namespace bramble_bits;
  const __m128i m = _mm_set_epi64x(static_cast<long long>(__builtin_bswap64(mover)),
                                   static_cast<long long>(mover));
  const __m128i o = _mm_set_epi64x(static_cast<long long>(__builtin_bswap64(other)),
                                   static_cast<long long>(other));
  const __m128i* rays = reinterpret_cast<const __m128i*>(kRayPairs.half[square]);
  const __m128i turned = _mm_or_si128(_mm_or_si128(TurnedUpBoth(m, o, _mm_load_si128(rays)),
                                                   TurnedUpBoth(m, o, _mm_load_si128(rays + 1))),
                                      TurnedUpBoth(m, o, _mm_load_si128(rays + 2)));
  const uint64_t low = static_cast<uint64_t>(_mm_cvtsi128_si64(turned));
  const uint64_t high =
      static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(turned, turned)));
  return FlippedOnRow(mover, other, square) | low | __builtin_bswap64(high);
}
#else
inline uint64_t FlippedBy(uint64_t mover, uint64_t other, int square) {
  return bramble_bits::kPortableFlipRoutines[square](mover, other);
}
#endif

// The same from the portable routines (the SSE2 form's reference on x86-64).
inline uint64_t FlippedByPortable(uint64_t mover, uint64_t other, int square) {
  return bramble_bits::kPortableFlipRoutines[square](mover, other);
}
