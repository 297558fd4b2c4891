#include "kite/kite_solve_few.h"

#include <array>

#include "kite/kite_bitboard.h"
#include "kite/kite_search_rules.h"

namespace {

using kite::Count;
using kite::FirstSquare;

constexpr int kInfinity = 1 << 28;  // below every result: no move found yet

constexpr uint64_t kCorners = 0x8100000000000081ULL;
constexpr uint64_t kXSquares = 0x4200000000000042ULL;

// The four quadrants of the board, and each set of them by a four-bit mask.
constexpr uint64_t kQuadrants[4] = {0x000000000f0f0f0fULL, 0x00000000f0f0f0f0ULL,
                                    0x0f0f0f0f00000000ULL, 0xf0f0f0f000000000ULL};
constexpr auto kQuadrantSets = [] {
  std::array<uint64_t, 16> sets{};
  for (int set = 0; set < 16; ++set) {
    for (int q = 0; q < 4; ++q) {
      if (set >> q & 1) sets[set] |= kQuadrants[q];
    }
  }
  return sets;
}();

// The quadrant of each square, as its bit of a four-bit mask.
inline unsigned QuadrantBit(int bit) { return 1u << ((bit >> 5) * 2 + ((bit >> 2) & 1)); }

// Which quadrants hold an odd number of empty squares: the parities of each
// row's halves folded into their lowest bits, then those of four rows.
unsigned OddQuadrants(uint64_t empty) {
  uint64_t parity = empty ^ (empty >> 1);
  parity ^= parity >> 2;
  parity ^= parity >> 8;
  parity ^= parity >> 16;
  return static_cast<unsigned>((parity & 1) | (parity >> 3 & 2) | (parity >> 30 & 4) |
                               (parity >> 33 & 8));
}

// The squares next to each square: a move there turns a disc only when one
// of them holds an opponent's disc.
constexpr auto kAround = [] {
  std::array<uint64_t, 64> around{};
  for (int bit = 0; bit < 64; ++bit) around[bit] = kite::Neighbours(uint64_t{1} << bit);
  return around;
}();

// The discs `own` turns by playing on `bit`, 0 when that is no move; most
// squares with no opponent's disc next to them are refused at once.
inline uint64_t FlipsNear(int bit, uint64_t own, uint64_t other) {
  if (!(kAround[bit] & other)) return 0;
  return kite::FlipsOn(bit, own, other);
}

inline int FinalDifference(uint64_t own, uint64_t other) { return Count(own) - Count(other); }

// The last empty square, `bit`: every other square holds a disc, so the side
// to move has 63 - Count(own) opponent discs, and a move there that turns f
// discs changes the difference by 2 f + 1.
inline int LastSquare(uint64_t own, int bit) {
  const int difference = 2 * Count(own) - 63;
  int turned = kite::LastFlipCount(bit, own);
  if (turned) return difference + 2 * turned + 1;
  turned = kite::LastFlipCount(bit, ~own);
  if (turned) return difference - 2 * turned - 1;
  return difference;
}

// Two empty squares when the side to move has just passed.
int LastTwoPassed(uint64_t own, uint64_t other, int x1, int x2) {
  KITE_COUNT_CALL();
  int best = -kInfinity;
  if (const uint64_t flips = FlipsNear(x1, own, other)) best = -LastSquare(other ^ flips, x2);
  if (const uint64_t flips = FlipsNear(x2, own, other)) {
    const int value = -LastSquare(other ^ flips, x1);
    if (value > best) best = value;
  }
  if (best != -kInfinity) return best;
  return 2 * Count(own) - 62;
}

// Two empty squares, `x1` and `x2`: the commonest endgame node.  Both moves'
// values are exact, so only beta can end it early.  Written into each of
// LastThree's moves, so that each has call sites of its own.
[[gnu::always_inline]] inline int LastTwo(uint64_t own, uint64_t other, int beta, int x1, int x2) {
  KITE_COUNT_CALL();
  int best = -kInfinity;
  if (const uint64_t flips = FlipsNear(x1, own, other)) {
    best = -LastSquare(other ^ flips, x2);
    if (best >= beta) return best;
  }
  if (const uint64_t flips = FlipsNear(x2, own, other)) {
    const int value = -LastSquare(other ^ flips, x1);
    if (value > best) best = value;
  }
  if (best != -kInfinity) return best;
  return -LastTwoPassed(other, own, x1, x2);
}

// Three empty squares, tried in the order given.  Each move is a call site
// of its own: the processor predicts each site's flip routine better than
// one site's for all three.
int LastThree(uint64_t own, uint64_t other, int alpha, int beta, int x1, int x2, int x3,
              int passed) {
  KITE_COUNT_CALL();
  int best = -kInfinity;
  if (const uint64_t flips = FlipsNear(x1, own, other)) {
    best = -LastTwo(other ^ flips, own | (uint64_t{1} << x1) | flips, -alpha, x2, x3);
    if (best >= beta) return best;
    if (best > alpha) alpha = best;
  }
  if (const uint64_t flips = FlipsNear(x2, own, other)) {
    const int value = -LastTwo(other ^ flips, own | (uint64_t{1} << x2) | flips, -alpha, x1, x3);
    if (value > best) {
      best = value;
      if (value >= beta) return value;
      if (value > alpha) alpha = value;
    }
  }
  if (const uint64_t flips = FlipsNear(x3, own, other)) {
    const int value = -LastTwo(other ^ flips, own | (uint64_t{1} << x3) | flips, -alpha, x1, x2);
    if (value > best) best = value;
  }
  if (best != -kInfinity) return best;
  if (passed) return FinalDifference(own, other);
  return -LastThree(other, own, -beta, -alpha, x1, x2, x3, 1);
}

// Four empty squares, tried in the order given; each reply keeps the order of
// the three left.  Each move is a call site of its own, as in LastThree.
int LastFour(uint64_t own, uint64_t other, int alpha, int beta, const int (&x)[4], int passed) {
  KITE_COUNT_CALL();
  int best = -kInfinity;
  const auto play = [&](int square, int a, int b, int c) {
    const uint64_t flips = FlipsNear(square, own, other);
    if (!flips) return false;
    const int value =
        -LastThree(other ^ flips, own | (uint64_t{1} << square) | flips, -beta, -alpha, a, b, c, 0);
    if (value > best) {
      best = value;
      if (value >= beta) return true;
      if (value > alpha) alpha = value;
    }
    return false;
  };
  if (play(x[0], x[1], x[2], x[3]) || play(x[1], x[0], x[2], x[3]) ||
      play(x[2], x[0], x[1], x[3]) || play(x[3], x[0], x[1], x[2])) {
    return best;
  }
  if (best != -kInfinity) return best;
  if (passed) return FinalDifference(own, other);
  return -LastFour(other, own, -beta, -alpha, x, 1);
}

// The empty squares in the order they are tried: first those of the
// quadrants with an odd number of empty squares, and in each of the two,
// corners first and the squares diagonally next to the corners last.
// `odd` is OddQuadrants of `empty`.  Returns their number.
int OrderedSquares(uint64_t empty, unsigned odd, int* squares) {
  const uint64_t odd_squares = kQuadrantSets[odd];
  const uint64_t first = empty & odd_squares;
  const uint64_t second = empty & ~odd_squares;
  const uint64_t groups[6] = {
      first & kCorners,  first & ~(kCorners | kXSquares),  first & kXSquares,
      second & kCorners, second & ~(kCorners | kXSquares), second & kXSquares};
  int count = 0;
  for (uint64_t group : groups) {
    for (; group; group &= group - 1) squares[count++] = FirstSquare(group);
  }
  return count;
}

// Five empty squares: each move's quadrant changes its parity, and the four
// squares left are ordered afresh.
int FiveEmpties(uint64_t own, uint64_t other, int alpha, int beta, unsigned odd, int passed) {
  KITE_COUNT_CALL();
  const uint64_t empty = ~(own | other);
  int squares[5];
  OrderedSquares(empty, odd, squares);
  int best = -kInfinity;
  for (int square : squares) {
    const uint64_t flips = FlipsNear(square, own, other);
    if (!flips) continue;
    const uint64_t bit = uint64_t{1} << square;
    int rest[4];
    OrderedSquares(empty ^ bit, odd ^ QuadrantBit(square), rest);
    const int value = -LastFour(other ^ flips, own | bit | flips, -beta, -alpha, rest, 0);
    if (value > best) {
      best = value;
      if (value >= beta) return value;
      if (value > alpha) alpha = value;
    }
  }
  if (best != -kInfinity) return best;
  if (passed) return FinalDifference(own, other);
  return -FiveEmpties(other, own, -beta, -alpha, odd, 1);
}

}  // namespace

int SolveFewEmpties(uint64_t own, uint64_t other, int alpha, int beta, int empties) {
  const uint64_t empty = ~(own | other);
  if (empties == 0) return FinalDifference(own, other);
  if (empties == 1) return LastSquare(own, FirstSquare(empty));
  if (empties == 5) return FiveEmpties(own, other, alpha, beta, OddQuadrants(empty), 0);
  int squares[4];
  OrderedSquares(empty, OddQuadrants(empty), squares);
  if (empties == 2) return LastTwo(own, other, beta, squares[0], squares[1]);
  if (empties == 3)
    return LastThree(own, other, alpha, beta, squares[0], squares[1], squares[2], 0);
  return LastFour(own, other, alpha, beta, squares, 0);
}
