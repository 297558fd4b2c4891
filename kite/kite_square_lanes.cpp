// The square terms over the 64 squares in bit order (bit 8 * (row - 1) +
// column - 1), from the line pass's MarksByBit and MinusReachByBit: the same
// sums as GradeSquares, SumMobility, SpreadFrontier and SumFrontier.  Every
// pass is a loop of 64 byte lanes with selects instead of branches, which
// the compiler turns into whole vector steps without a scalar tail.
//
// A neighbour sum reads a row neighbour at x - 1 or x + 1 and the diagonal
// ones at x +- 7 and x +- 9: in bit order those wrap round to the far column
// of the next or previous row on columns A and H, where they are masked off;
// the rows above the first and below the last are zero padding.
//
// Where the target has SSE2 the same terms are computed in sixteen-byte
// registers, two rows each, without storing anything between the passes:
// a neighbour one row away is half of this register and half of the next,
// one column away a byte shift, and the mobility terms stay in bytes
// (an excess never exceeds 224).
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kite/kite_bitboard.h"
#include "kite/kite_evaluation.h"
#include "kite/kite_square_weights.h"

namespace {

using kite::GradeOf;

constexpr int kPad = 16;  // zero bytes before and after the 64 squares
constexpr int kLanes = kPad + 64 + kPad;

struct ByBit {
  int8_t at[64];
};

constexpr ByBit Flatten(const kite::SquareTable& table) {
  ByBit out{};
  for (int bit = 0; bit < 64; ++bit) out.at[bit] = table[bit / 8][bit % 8];
  return out;
}

constexpr ByBit kFrontierBaseBits = Flatten(kite::kFrontierBase);
constexpr ByBit kMobilityWeightBits = Flatten(kite::kMobilityWeight);
constexpr ByBit kFrontierWeightBits = Flatten(kite::kFrontierWeight);

// 0xff except on column H, and except on column A.
constexpr ByBit kNotColumnH = [] {
  ByBit out{};
  for (int bit = 0; bit < 64; ++bit) out.at[bit] = bit % 8 == 7 ? 0 : -1;
  return out;
}();
constexpr ByBit kNotColumnA = [] {
  ByBit out{};
  for (int bit = 0; bit < 64; ++bit) out.at[bit] = bit % 8 == 0 ? 0 : -1;
  return out;
}();

// One crowd's shares: along rows and columns, and diagonally.  The padding
// is never written.
struct Shares {
  alignas(16) uint8_t straight[kLanes];
  alignas(16) uint8_t diagonal[kLanes];
};

Shares plus_shares;
Shares minus_shares;

inline void StoreShares(Shares* shares, int x, uint8_t straight, uint8_t diagonal) {
  shares->straight[kPad + x] = straight;
  shares->diagonal[kPad + x] = diagonal;
}

// The 8-bit sum of the shares of the eight neighbours of every square.  The
// three neighbours to the left read the far column of another row on column
// A, and those to the right on column H: such a sum is masked off whole.
void GatherCrowd(const Shares& s, int8_t* crowd) {
  const uint8_t* straight = s.straight + kPad;
  const uint8_t* diagonal = s.diagonal + kPad;
  for (int x = 0; x < 64; ++x) {
    const uint8_t above_below = static_cast<uint8_t>(straight[x - 8] + straight[x + 8]);
    const uint8_t left = static_cast<uint8_t>(straight[x - 1] + diagonal[x - 9] + diagonal[x + 7]);
    const uint8_t right = static_cast<uint8_t>(straight[x + 1] + diagonal[x - 7] + diagonal[x + 9]);
    const uint8_t sum =
        static_cast<uint8_t>(above_below + (left & static_cast<uint8_t>(kNotColumnA.at[x])) +
                             (right & static_cast<uint8_t>(kNotColumnH.at[x])));
    crowd[x] = static_cast<int8_t>(sum);
  }
}

}  // namespace

alignas(16) int8_t MarksByBit[64];
alignas(16) int8_t MinusReachByBit[64];

void ScoreSquaresByLoops(uint64_t plus, uint64_t minus) {
  alignas(16) int8_t cells[64];
  kite::CellsByBit(plus, minus, cells);
  alignas(16) int8_t plus_grade[64];   // empty square: colour 1's grade or 0
  alignas(16) int8_t minus_value[64];  // empty: colour -1's grade; disc: frontier value
  alignas(16) int8_t plus_crowd[64];
  alignas(16) int8_t minus_crowd[64];

  // Grades, the mobility crowds' shares and the settled discs (GradeSquares).
  alignas(16) uint8_t plus_u[64];
  alignas(16) uint8_t minus_u[64];
  for (int x = 0; x < 64; ++x) {
    const bool empty = cells[x] == kEmpty;
    const int8_t marks = MarksByBit[x];
    const int8_t reach = MinusReachByBit[x];
    const uint8_t plus_spread = static_cast<uint8_t>(GradeOf(marks) + 6);
    plus_u[x] = (empty & (marks != 0)) ? plus_spread : 0;
    const uint8_t minus_spread = static_cast<uint8_t>(GradeOf(reach) + 6);
    minus_u[x] = (empty & (reach != 0)) ? minus_spread : 0;
  }
  for (int x = 0; x < 64; ++x) {
    StoreShares(&plus_shares, x, static_cast<uint8_t>(plus_u[x] + (plus_u[x] >> 1)), plus_u[x]);
  }
  for (int x = 0; x < 64; ++x) {
    StoreShares(&minus_shares, x, static_cast<uint8_t>(minus_u[x] + (minus_u[x] >> 1)), minus_u[x]);
  }
  int8_t settled = 0;
  for (int x = 0; x < 64; ++x) {
    const int8_t closed = (MarksByBit[x] & MARK_OPEN) ? 0 : cells[x];
    settled = static_cast<int8_t>(settled + closed);
  }
  for (int x = 0; x < 64; ++x) {
    const bool empty = cells[x] == kEmpty;
    const int8_t marks = MarksByBit[x];
    const int8_t reach = MinusReachByBit[x];
    int8_t frontier = static_cast<int8_t>(kFrontierBaseBits.at[x] + marks);
    frontier = (marks & MARK_OPEN) ? frontier : 0;
    frontier = marks >= 4 ? frontier : 0;
    int8_t minus_grade = static_cast<int8_t>(GradeOf(reach));
    minus_grade = reach == 0 ? 0 : minus_grade;
    minus_value[x] = empty ? minus_grade : frontier;
    int8_t grade = static_cast<int8_t>(GradeOf(marks));
    grade = marks == 0 ? 0 : grade;
    plus_grade[x] = empty ? grade : 0;
  }
  SettledBalance += settled;
  GatherCrowd(plus_shares, plus_crowd);
  GatherCrowd(minus_shares, minus_crowd);

  // Mobility (SumMobility).
  uint16_t plus_mobility = 0;
  uint16_t minus_mobility = 0;
  for (int x = 0; x < 64; ++x) {
    const bool empty = cells[x] == kEmpty;
    const int16_t plus_g = plus_grade[x];
    const int16_t minus_g = minus_value[x];
    const int16_t weight = kMobilityWeightBits.at[x];
    const int16_t plus_excess = static_cast<int16_t>(12 * plus_g - plus_crowd[x]);
    const int16_t minus_excess = static_cast<int16_t>(12 * minus_g - minus_crowd[x]);
    const uint16_t plus_term = static_cast<uint16_t>(weight + (plus_excess > 0 ? plus_excess : 0));
    const uint16_t minus_term =
        static_cast<uint16_t>(weight + (minus_excess > 0 ? minus_excess : 0));
    plus_mobility =
        static_cast<uint16_t>(plus_mobility + ((empty & (plus_g != 0)) ? plus_term : 0));
    minus_mobility =
        static_cast<uint16_t>(minus_mobility + ((empty & (minus_g != 0)) ? minus_term : 0));
  }
  PlusMobility += plus_mobility;
  MinusMobility += minus_mobility;

  // The frontier crowds' shares (SpreadFrontier): a disc with frontier value
  // v spreads u = v + 4 along rows and columns and u / 2 diagonally.
  for (int x = 0; x < 64; ++x) {
    const int8_t cell = cells[x];
    const int8_t value = minus_value[x];
    const uint8_t u = value != 0 ? static_cast<uint8_t>(value + 4) : 0;
    plus_u[x] = cell == 1 ? u : 0;
    minus_u[x] = cell == -1 ? u : 0;
  }
  for (int x = 0; x < 64; ++x) {
    StoreShares(&plus_shares, x, plus_u[x], static_cast<uint8_t>(plus_u[x] >> 1));
  }
  for (int x = 0; x < 64; ++x) {
    StoreShares(&minus_shares, x, minus_u[x], static_cast<uint8_t>(minus_u[x] >> 1));
  }
  GatherCrowd(plus_shares, plus_crowd);
  GatherCrowd(minus_shares, minus_crowd);

  // Frontier (SumFrontier).
  uint16_t plus_frontier = 0;
  uint16_t minus_frontier = 0;
  for (int x = 0; x < 64; ++x) {
    const int8_t cell = cells[x];
    const int16_t value = minus_value[x];
    const int16_t weight = static_cast<int16_t>(kFrontierWeightBits.at[x] + 6);
    int16_t plus_excess = static_cast<int16_t>(10 * value - plus_crowd[x]);
    plus_excess = plus_excess > 0 ? plus_excess : 0;
    int16_t minus_excess = static_cast<int16_t>(10 * value - minus_crowd[x]);
    minus_excess = minus_excess > 0 ? minus_excess : 0;
    uint16_t plus_term = static_cast<uint16_t>(weight + plus_excess);
    plus_term = value == 0 ? 0 : plus_term;
    uint16_t minus_term = static_cast<uint16_t>(weight + minus_excess);
    minus_term = value == 0 ? 0 : minus_term;
    plus_frontier = static_cast<uint16_t>(plus_frontier + (cell == 1 ? plus_term : 0));
    minus_frontier = static_cast<uint16_t>(minus_frontier + (cell == -1 ? minus_term : 0));
  }
  PlusFrontier += plus_frontier;
  MinusFrontier += minus_frontier;
}

#if defined(__SSE2__)

namespace {

// Register k holds rows 2k (bytes 0-7) and 2k + 1 (bytes 8-15).
using Rows = __m128i[4];

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

inline __m128i Bytes(int8_t value) { return _mm_set1_epi8(value); }

inline __m128i LoadRows(const int8_t* bytes, int k) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
}

// 0xff on the squares of rows 2k and 2k + 1 whose bit is set.
inline __m128i SpreadBits(uint64_t bits, int k) {
  __m128i x = _mm_cvtsi32_si128(static_cast<int>((bits >> (16 * k)) & 0xffff));
  x = _mm_unpacklo_epi8(x, x);
  x = _mm_unpacklo_epi16(x, x);
  x = _mm_unpacklo_epi32(x, x);  // row 2k's byte eight times, then row 2k + 1's
  const __m128i bit = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
  return _mm_cmpeq_epi8(_mm_and_si128(x, bit), bit);
}

// GradeOf in every byte.
inline __m128i Grades(__m128i weight) {
  return Select(_mm_cmpgt_epi8(weight, Bytes(5)), Bytes(3), _mm_sub_epi8(Bytes(9), weight));
}

// Half of every byte, rounded down, as unsigned.
inline __m128i Halves(__m128i bytes) {
  return _mm_and_si128(_mm_srli_epi16(bytes, 1), Bytes(0x7f));
}

inline __m128i HalfAndHalf(__m128i low_from_high, __m128i high_from_low) {
  return _mm_castpd_si128(
      _mm_shuffle_pd(_mm_castsi128_pd(low_from_high), _mm_castsi128_pd(high_from_low), 1));
}

// GatherCrowd on registers: the row above a square is the high half of the
// register before and the low half of this one, the row below likewise; a
// byte shift moves one column, and the bytes it brings from the far column
// of another row land on columns A and H, which are masked off.
void GatherRows(const Rows& straight, const Rows& diagonal, Rows& crowd) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i not_column_a = LoadRows(kNotColumnA.at, 0);
  const __m128i not_column_h = LoadRows(kNotColumnH.at, 0);
  for (int k = 0; k < 4; ++k) {
    const __m128i before_s = k > 0 ? straight[k - 1] : zero;
    const __m128i after_s = k < 3 ? straight[k + 1] : zero;
    const __m128i before_d = k > 0 ? diagonal[k - 1] : zero;
    const __m128i after_d = k < 3 ? diagonal[k + 1] : zero;
    const __m128i above_below =
        _mm_add_epi8(HalfAndHalf(before_s, straight[k]), HalfAndHalf(straight[k], after_s));
    // What the neighbours one column to the left or right hand on: the
    // square's own row's straight share and the diagonal shares above and
    // below.
    const __m128i sideways = _mm_add_epi8(
        straight[k],
        _mm_add_epi8(HalfAndHalf(before_d, diagonal[k]), HalfAndHalf(diagonal[k], after_d)));
    const __m128i left = _mm_and_si128(_mm_slli_si128(sideways, 1), not_column_a);
    const __m128i right = _mm_and_si128(_mm_srli_si128(sideways, 1), not_column_h);
    crowd[k] = _mm_add_epi8(above_below, _mm_add_epi8(left, right));
  }
}

// The sum of the unsigned bytes.
inline int SumBytes(__m128i sums) {
  const __m128i pairs = _mm_sad_epu8(sums, _mm_setzero_si128());
  return _mm_cvtsi128_si32(pairs) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(pairs, pairs));
}

// One colour's mobility (SumMobility): weight + max(0, 12 g - crowd) at each
// graded square, in bytes: 12 g + 128 less the crowd raised by 128,
// saturated at 0.
inline int MobilitySum(const Rows& grade, const Rows& crowd) {
  int sum = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i g = grade[k];
    const __m128i twelve_g = _mm_add_epi8(_mm_slli_epi16(g, 3), _mm_slli_epi16(g, 2));
    const __m128i excess =
        _mm_subs_epu8(_mm_add_epi8(twelve_g, Bytes(-128)), _mm_xor_si128(crowd[k], Bytes(-128)));
    const __m128i term = _mm_add_epi8(LoadRows(kMobilityWeightBits.at, k), excess);
    sum += SumBytes(_mm_andnot_si128(_mm_cmpeq_epi8(g, _mm_setzero_si128()), term));
  }
  return sum;
}

// Frontier terms of eight squares as 16-bit lanes (SumFrontier): `value`
// zero-extended, `crowd` sign-extended, `weight` and `mask` as bytes.
inline __m128i FrontierTerms(__m128i value, __m128i crowd, __m128i weight, __m128i mask) {
  const __m128i excess = _mm_max_epi16(
      _mm_sub_epi16(_mm_mullo_epi16(value, _mm_set1_epi16(10)), crowd), _mm_setzero_si128());
  return _mm_and_si128(mask, _mm_add_epi16(weight, excess));
}

// `sums` with the frontier terms of the sixteen squares of one register
// added: `value`, `weight` and `mask` as unsigned bytes, `crowd` signed.
inline __m128i AddFrontierTerms(__m128i sums, __m128i value, __m128i crowd, __m128i weight,
                                __m128i mask) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sign = _mm_cmpgt_epi8(zero, crowd);
  sums = _mm_add_epi16(
      sums, FrontierTerms(_mm_unpacklo_epi8(value, zero), _mm_unpacklo_epi8(crowd, sign),
                          _mm_unpacklo_epi8(weight, zero), _mm_unpacklo_epi8(mask, mask)));
  return _mm_add_epi16(
      sums, FrontierTerms(_mm_unpackhi_epi8(value, zero), _mm_unpackhi_epi8(crowd, sign),
                          _mm_unpackhi_epi8(weight, zero), _mm_unpackhi_epi8(mask, mask)));
}

}  // namespace

void ScoreSquaresByBit(uint64_t plus, uint64_t minus) {
  const __m128i zero = _mm_setzero_si128();
  Rows is_plus, is_minus, plus_grade, minus_grade, frontier_value;
  Rows plus_straight, plus_diagonal, minus_straight, minus_diagonal;
  int settled = 0;
  for (int k = 0; k < 4; ++k) {
    is_plus[k] = SpreadBits(plus, k);
    is_minus[k] = SpreadBits(minus, k);
    const __m128i empty = _mm_andnot_si128(_mm_or_si128(is_plus[k], is_minus[k]), Bytes(-1));
    const __m128i marks = LoadRows(MarksByBit, k);
    const __m128i reach = LoadRows(MinusReachByBit, k);
    // An empty square's grades; 0 where the weight is 0.
    plus_grade[k] =
        _mm_andnot_si128(_mm_cmpeq_epi8(marks, zero), _mm_and_si128(empty, Grades(marks)));
    minus_grade[k] =
        _mm_andnot_si128(_mm_cmpeq_epi8(reach, zero), _mm_and_si128(empty, Grades(reach)));
    // The mobility crowds' shares: u = g + 6 diagonally, u + u / 2 straight.
    const __m128i plus_u = _mm_andnot_si128(_mm_cmpeq_epi8(plus_grade[k], zero),
                                            _mm_add_epi8(plus_grade[k], Bytes(6)));
    const __m128i minus_u = _mm_andnot_si128(_mm_cmpeq_epi8(minus_grade[k], zero),
                                             _mm_add_epi8(minus_grade[k], Bytes(6)));
    plus_diagonal[k] = plus_u;
    plus_straight[k] = _mm_add_epi8(plus_u, Halves(plus_u));
    minus_diagonal[k] = minus_u;
    minus_straight[k] = _mm_add_epi8(minus_u, Halves(minus_u));
    // Settled discs: not open.
    const __m128i open = _mm_cmpeq_epi8(_mm_and_si128(marks, Bytes(MARK_OPEN)), Bytes(MARK_OPEN));
    settled += SumBytes(_mm_andnot_si128(open, _mm_and_si128(is_plus[k], Bytes(1))));
    settled -= SumBytes(_mm_andnot_si128(open, _mm_and_si128(is_minus[k], Bytes(1))));
    // A disc's frontier value: open and bordering an empty stretch.
    const __m128i exposed = _mm_and_si128(open, _mm_cmpgt_epi8(marks, Bytes(3)));
    frontier_value[k] = _mm_andnot_si128(
        empty, _mm_and_si128(exposed, _mm_add_epi8(LoadRows(kFrontierBaseBits.at, k), marks)));
  }
  SettledBalance += settled;

  Rows crowd;
  GatherRows(plus_straight, plus_diagonal, crowd);
  const int plus_mobility = MobilitySum(plus_grade, crowd);
  GatherRows(minus_straight, minus_diagonal, crowd);
  const int minus_mobility = MobilitySum(minus_grade, crowd);
  PlusMobility += plus_mobility;
  MinusMobility += minus_mobility;

  // The frontier crowds' shares: u = v + 4 straight and u / 2 diagonally.
  for (int k = 0; k < 4; ++k) {
    const __m128i v = frontier_value[k];
    const __m128i u = _mm_andnot_si128(_mm_cmpeq_epi8(v, zero), _mm_add_epi8(v, Bytes(4)));
    plus_straight[k] = _mm_and_si128(is_plus[k], u);
    plus_diagonal[k] = Halves(plus_straight[k]);
    minus_straight[k] = _mm_and_si128(is_minus[k], u);
    minus_diagonal[k] = Halves(minus_straight[k]);
  }
  // Frontier: weight + 6 + max(0, 10 v - crowd) at each disc with a value,
  // in 16-bit lanes (10 v reaches 570).
  const __m128i ones = _mm_set1_epi16(1);
  Rows minus_crowd;
  GatherRows(plus_straight, plus_diagonal, crowd);
  GatherRows(minus_straight, minus_diagonal, minus_crowd);
  __m128i plus_sums = zero;
  __m128i minus_sums = zero;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = frontier_value[k];
    const __m128i has_value = _mm_andnot_si128(_mm_cmpeq_epi8(v, zero), Bytes(-1));
    const __m128i plus_mask = _mm_and_si128(has_value, is_plus[k]);
    const __m128i minus_mask = _mm_and_si128(has_value, is_minus[k]);
    const __m128i weight = _mm_add_epi8(LoadRows(kFrontierWeightBits.at, k), Bytes(6));
    plus_sums = AddFrontierTerms(plus_sums, v, crowd[k], weight, plus_mask);
    minus_sums = AddFrontierTerms(minus_sums, v, minus_crowd[k], weight, minus_mask);
  }
  // Eight terms of at most 724 in each lane: no lane passes 32767.
  alignas(16) int32_t parts[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(parts), _mm_madd_epi16(plus_sums, ones));
  PlusFrontier += parts[0] + parts[1] + parts[2] + parts[3];
  _mm_store_si128(reinterpret_cast<__m128i*>(parts), _mm_madd_epi16(minus_sums, ones));
  MinusFrontier += parts[0] + parts[1] + parts[2] + parts[3];
}

#else

void ScoreSquaresByBit(uint64_t plus, uint64_t minus) { ScoreSquaresByLoops(plus, minus); }

#endif
