#include "bramble/bramble_bit_evaluate.h"

#include <array>

#include "bramble/bramble_bitboard.h"

namespace {

// What one edge (e1..e8, corner to corner, e_k bit k - 1) adds to the score
// through the edge runs (100 each) and the C-squares (-30 each).  Two of the
// C-square rules also look at a square one step inwards (i6 for e2, i3 for
// e7): `if_i6` (`if_i3`) is the colour that square must hold for a further
// -30 times that colour, 0 when the rule does not apply.
struct EdgeValue {
  int16_t score;
  int8_t if_i6;
  int8_t if_i3;
};

constexpr int kEdgePatterns = 6561;  // 3^8

constexpr EdgeValue ValueOfEdge(const int (&e)[9]) {
  EdgeValue value{0, 0, 0};
  // Edge runs (e1 and e8 themselves count as corners elsewhere).
  bool full = true;
  for (int k = 1; k <= 8; ++k) full = full && e[k] != 0;
  int s = 0;
  if (full) {
    for (int k = 2; k <= 7; ++k) s += e[k];
  } else {
    for (int k = 2; k <= 7 && e[k] == e[1]; ++k) s += e[1];
    for (int k = 7; k >= 2 && e[k] == e[8]; --k) s += e[8];
  }
  // C-squares, only between two empty corners.
  int q = 0;
  if (e[1] == 0 && e[8] == 0) {
    const int v = e[2];
    const int w = e[7];
    const bool all_v = e[3] == v && e[4] == v && e[5] == v && e[6] == v;
    const bool all_w = e[3] == w && e[4] == w && e[5] == w && e[6] == w;
    if (v != 0) {
      if (w == 0) {
        if (e[4] == 0) {
          q += v;
        } else if (e[6] == v) {
          value.if_i6 = static_cast<int8_t>(v);
        }
      } else if (w == v && all_v) {
        q -= v;
      }
    }
    if (w != 0) {
      if (v == 0) {
        if (e[5] == 0) {
          q += w;
        } else if (e[3] == w) {
          value.if_i3 = static_cast<int8_t>(w);
        }
      } else if (v == w && all_w) {
        q -= w;
      }
    }
  }
  value.score = static_cast<int16_t>(100 * s - 30 * q);
  return value;
}

// Indexed by the edge's ternary number: digit k - 1 is 0 for an empty e_k,
// 1 for Bramble's disc, 2 for the opponent's.
constexpr std::array<EdgeValue, kEdgePatterns> MakeEdgeValues() {
  std::array<EdgeValue, kEdgePatterns> values{};
  for (int index = 0; index < kEdgePatterns; ++index) {
    int e[9] = {};
    int rest = index;
    for (int k = 1; k <= 8; ++k) {
      const int digit = rest % 3;
      rest /= 3;
      e[k] = digit == 1 ? 1 : digit == 2 ? -1 : 0;
    }
    values[index] = ValueOfEdge(e);
  }
  return values;
}

constexpr std::array<EdgeValue, kEdgePatterns> kEdgeValues = MakeEdgeValues();

// The ternary number of an 8-bit pattern with the digit 1 for each set bit.
constexpr std::array<int16_t, 256> MakeTernary() {
  std::array<int16_t, 256> ternary{};
  for (int bits = 0; bits < 256; ++bits) {
    int t = 0;
    for (int k = 7; k >= 0; --k) t = 3 * t + ((bits >> k) & 1);
    ternary[bits] = static_cast<int16_t>(t);
  }
  return ternary;
}

constexpr std::array<int16_t, 256> kTernary = MakeTernary();

constexpr uint64_t kColumnA = 0x0101010101010101ull;
// Gathers column a (a1 at bit 0 .. a8 at bit 7) into the top byte.
constexpr uint64_t kGatherColumn = 0x0102040810204080ull;

inline unsigned ColumnA(uint64_t b) {
  return static_cast<unsigned>(((b & kColumnA) * kGatherColumn) >> 56);
}
inline unsigned ColumnH(uint64_t b) { return ColumnA(b >> 7); }
inline unsigned Row1(uint64_t b) { return static_cast<unsigned>(b & 0xFF); }
inline unsigned Row8(uint64_t b) { return static_cast<unsigned>(b >> 56); }

// The value of one edge given its two patterns and its squares i3 and i6.
inline int EdgeScore(uint64_t own, uint64_t opponent, unsigned own_edge, unsigned opponent_edge,
                     int i3, int i6) {
  const EdgeValue& value = kEdgeValues[kTernary[own_edge] + 2 * kTernary[opponent_edge]];
  int score = value.score;
  if (value.if_i6 != 0) {
    const uint64_t holder = value.if_i6 > 0 ? own : opponent;
    if (holder & BitOf(i6)) score -= 30 * value.if_i6;
  }
  if (value.if_i3 != 0) {
    const uint64_t holder = value.if_i3 > 0 ? own : opponent;
    if (holder & BitOf(i3)) score -= 30 * value.if_i3;
  }
  return score;
}

constexpr uint64_t kCorners = BitOf(BitSquare(1, 1)) | BitOf(BitSquare(8, 1)) |
                              BitOf(BitSquare(1, 8)) | BitOf(BitSquare(8, 8));

// Each X-square counts only while its corner is empty: the empty corners
// moved onto their X-squares (a1 to b2, h1 to g2, a8 to b7, h8 to g7).
inline uint64_t XSquaresOfEmptyCorners(uint64_t empty) {
  const uint64_t corners = empty & kCorners;
  return ((corners & BitOf(BitSquare(1, 1))) << 9) | ((corners & BitOf(BitSquare(8, 1))) << 7) |
         ((corners & BitOf(BitSquare(1, 8))) >> 7) | ((corners & BitOf(BitSquare(8, 8))) >> 9);
}

// R: worth nothing below four squares, the count up to seven, twice the
// count from eight on.
inline int ExclusiveValue(int b) { return b < 4 ? 0 : b < 8 ? b : 2 * b; }

}  // namespace

int BrambleEvaluateBits(uint64_t own, uint64_t opponent, uint64_t listed) {
  const uint64_t own_flanks = FlankingSquares(own, opponent);
  const uint64_t opponent_flanks = FlankingSquares(opponent, own);
  const int m = CountBits(listed & own_flanks) - CountBits(listed & opponent_flanks);
  const int own_exclusive =
      CountBits(listed & own_flanks & ~opponent_flanks & ~NeighbourSquares(own));
  const int opponent_exclusive =
      CountBits(listed & opponent_flanks & ~own_flanks & ~NeighbourSquares(opponent));

  const uint64_t x_squares = XSquaresOfEmptyCorners(~(own | opponent));
  const int x = CountBits(x_squares & own) - CountBits(x_squares & opponent);
  const int k = CountBits(own & kCorners) - CountBits(opponent & kCorners);
  const int p = CountBits(own) - CountBits(opponent);

  int edges =
      EdgeScore(own, opponent, ColumnA(own), ColumnA(opponent), BitSquare(2, 3), BitSquare(2, 6));
  edges += EdgeScore(own, opponent, Row1(own), Row1(opponent), BitSquare(3, 2), BitSquare(6, 2));
  edges +=
      EdgeScore(own, opponent, ColumnH(own), ColumnH(opponent), BitSquare(7, 3), BitSquare(7, 6));
  edges += EdgeScore(own, opponent, Row8(own), Row8(opponent), BitSquare(3, 7), BitSquare(6, 7));

  return 3 * (m - 15 * x) + 300 * k + edges - p - ExclusiveValue(opponent_exclusive) +
         ExclusiveValue(own_exclusive);
}
