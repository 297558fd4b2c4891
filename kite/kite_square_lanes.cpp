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
#include <cstring>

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

void ScoreSquaresByBit(uint64_t plus, uint64_t minus) {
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
