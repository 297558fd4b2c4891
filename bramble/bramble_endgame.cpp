#include "bramble/bramble_endgame.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "bramble/bramble_bitboard.h"
#include "bramble/bramble_last_flips.h"
#include "bramble/bramble_search.h"

namespace {

// Beyond every final balance (-64..64).
constexpr int kInfinity = 65;
constexpr int kNoMoveTaken = -30000;

// Positions with this many empty squares or fewer are searched without the
// table and without sorting, squares in odd regions first.
constexpr int kShallowEmpties = 6;
// From this many empty squares on, where nodes are few and their subtrees
// large, a one-ply look-ahead at the mobilities adds to the ordering by
// replies, with this weight (16 is one reply).
constexpr int kLookAheadOrderEmpties = 12;
constexpr int kLookAheadWeight = 8;
// From this many empty squares on, a node first looks up its children in the
// table (enhanced transposition cut-off).
constexpr int kChildLookUpEmpties = 12;

// The stable discs are counted only from this alpha up: below it the cap
// they give almost never cuts.
constexpr int kStabilityAlpha = 0;

// The four 4 x 4 quarters of the board.
constexpr uint64_t kQuarters[4] = {0x000000000F0F0F0Full, 0x00000000F0F0F0F0ull,
                                   0x0F0F0F0F00000000ull, 0xF0F0F0F000000000ull};

// Bit q is set when quarter q holds an odd number of empty squares: the
// last move in such a region tends to be the mover's, so its squares come
// first.  Kept up to date move by move in the shallow search.
inline unsigned OddQuarters(uint64_t empty) {
  unsigned odd = 0;
  for (int q = 0; q < 4; ++q) odd |= (CountBits(empty & kQuarters[q]) & 1u) << q;
  return odd;
}

inline unsigned QuarterBit(int square) { return 1u << (((square >> 2) & 1) | ((square >> 4) & 2)); }

// The squares of the quarters named by a set of quarter bits.
struct QuarterMasks {
  uint64_t squares[16];
};

constexpr QuarterMasks MakeQuarterMasks() {
  QuarterMasks masks{};
  for (unsigned set = 0; set < 16; ++set) {
    for (int q = 0; q < 4; ++q) {
      if (set & (1u << q)) masks.squares[set] |= kQuarters[q];
    }
  }
  return masks;
}

constexpr QuarterMasks kQuarterMasks = MakeQuarterMasks();

inline int FinalBalance(uint64_t mover, uint64_t other) {
  return CountBits(mover) - CountBits(other);
}

// Discs of `discs` that no move can turn any more: on each of the four lines
// through it the line is full, or a neighbour on the line is the edge of the
// board or such a disc of the same colour.  Diagonal lines are never taken
// as full, so some stable discs may be missed; none is claimed wrongly.
uint64_t StableDiscs(uint64_t discs, uint64_t occupied) {
  constexpr uint64_t kBorder = 0xFF818181818181FFull;
  constexpr uint64_t kColumnsAH = 0x8181818181818181ull;
  constexpr uint64_t kRows18 = 0xFF000000000000FFull;
  uint64_t full_rows = 0;
  for (int row = 0; row < 8; ++row) {
    if (((occupied >> (8 * row)) & 0xFF) == 0xFF) full_rows |= uint64_t{0xFF} << (8 * row);
  }
  uint64_t columns = occupied;
  columns &= columns >> 32;
  columns &= columns >> 16;
  columns &= columns >> 8;
  const uint64_t full_columns = (columns & 0xFF) * 0x0101010101010101ull;
  const uint64_t across = full_rows | kColumnsAH;
  const uint64_t down = full_columns | kRows18;
  uint64_t stable = 0;
  for (;;) {
    const uint64_t horizontal = across | ((stable << 1) & bramble_bits::kNotColumnA) |
                                ((stable >> 1) & bramble_bits::kNotColumnH);
    const uint64_t vertical = down | (stable << 8) | (stable >> 8);
    const uint64_t diagonal = kBorder | ((stable << 9) & bramble_bits::kNotColumnA) |
                              ((stable >> 9) & bramble_bits::kNotColumnH);
    const uint64_t anti_diagonal = kBorder | ((stable << 7) & bramble_bits::kNotColumnH) |
                                   ((stable >> 7) & bramble_bits::kNotColumnA);
    const uint64_t next = discs & horizontal & vertical & diagonal & anti_diagonal;
    if (next == stable) return stable;
    stable = next;
  }
}

// One position's bounds on its final balance.  The key is the whole
// position, so a hit is never another position; `stamp` ties the entry to
// one root call, so every call starts from an empty table.
struct TableEntry {
  uint64_t mover;
  uint64_t other;
  int8_t lower;
  int8_t upper;
  uint8_t move;  // best move found, 64 for none
  uint8_t stamp;
  uint8_t empties;
};

// Two entries a slot: a new position replaces the one with fewer empty
// squares (or one of an earlier call), so deep results survive.  A larger
// table keeps more positions but misses the processor's caches more often:
// 2^17 slots (6 MiB) solve fastest.
constexpr int kTableBits = 17;
TableEntry Table[2u << kTableBits];
uint8_t CurrentStamp = 0;

// Starts a new root call: entries of earlier calls stop counting.
void FreshTable() {
  if (++CurrentStamp == 0) {
    std::memset(Table, 0, sizeof Table);
    CurrentStamp = 1;
  }
}

inline TableEntry* Bucket(uint64_t mover, uint64_t other) {
  uint64_t h = mover * 0x9E3779B97F4A7C15ull;
  h ^= (other * 0xC2B2AE3D27D4EB4Full) >> 7;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return &Table[2 * (h >> (64 - kTableBits))];
}

inline bool Holds(const TableEntry& e, uint64_t mover, uint64_t other) {
  return e.stamp == CurrentStamp && e.mover == mover && e.other == other;
}

// The entry of the position in its slot `e`, nullptr when there is none.
inline const TableEntry* FindIn(const TableEntry* e, uint64_t mover, uint64_t other) {
  if (Holds(e[0], mover, other)) return &e[0];
  if (Holds(e[1], mover, other)) return &e[1];
  return nullptr;
}

inline const TableEntry* Find(uint64_t mover, uint64_t other) {
  return FindIn(Bucket(mover, other), mover, other);
}

// Records in the position's slot `bucket` what a search with the window
// (alpha, beta) found.
void Store(TableEntry* bucket, uint64_t mover, uint64_t other, int empties, int alpha, int beta,
           int best, int move) {
  TableEntry* e;
  if (Holds(bucket[0], mover, other)) {
    e = &bucket[0];
  } else if (Holds(bucket[1], mover, other)) {
    e = &bucket[1];
  } else {
    const auto depth = [](const TableEntry& t) { return t.stamp == CurrentStamp ? t.empties : -1; };
    e = depth(bucket[0]) <= depth(bucket[1]) ? &bucket[0] : &bucket[1];
    *e = TableEntry{
        mover, other, -kInfinity, kInfinity, 64, CurrentStamp, static_cast<uint8_t>(empties)};
  }
  if (best > alpha && e->lower < best) e->lower = static_cast<int8_t>(best);
  if (best < beta && e->upper > best) e->upper = static_cast<int8_t>(best);
  if (best > alpha) e->move = static_cast<uint8_t>(move);
}

// The discs around each square: a move there needs one of the other side's.
struct NeighbourTable {
  uint64_t around[64];
};

constexpr NeighbourTable MakeNeighbourTable() {
  NeighbourTable table{};
  for (int square = 0; square < 64; ++square) {
    const uint64_t b = uint64_t{1} << square;
    const uint64_t sides =
        ((b << 1) & bramble_bits::kNotColumnA) | ((b >> 1) & bramble_bits::kNotColumnH);
    const uint64_t row = b | sides;
    table.around[square] = sides | (row << 8) | (row >> 8);
  }
  return table;
}

constexpr NeighbourTable kAround = MakeNeighbourTable();

// The discs a move on `square` turns, 0 when it is no move; most squares
// without a neighbouring disc of `other` are refused at once.
inline uint64_t Flips(uint64_t mover, uint64_t other, int square) {
  if (!(kAround.around[square] & other)) return 0;
  return FlippedBy(mover, other, square);
}

// The game's last empty square: the mover plays it if it can, else the
// other side, else it stays empty.  The other side holds every square that
// is neither `square` nor the mover's.
inline int LastSquare(uint64_t mover, int square) {
  BRAMBLE_COUNT_NODE();
  const int balance = 2 * CountBits(mover) - 63;
  int flipped = LastFlipCount(mover, square);
  if (flipped) return balance + 2 * flipped + 1;
  flipped = LastFlipCount(~mover, square);
  if (flipped) return balance - 2 * flipped - 1;
  return balance;
}

// Two empty squares, `first` and `second`.
int LastTwo(uint64_t mover, uint64_t other, int beta, int first, int second, bool passed) {
  BRAMBLE_COUNT_NODE();
  int best = -kInfinity;
  if (const uint64_t f = Flips(mover, other, first)) {
    best = -LastSquare(other & ~f, second);
    if (best >= beta) return best;
  }
  if (const uint64_t f = Flips(mover, other, second)) {
    const int v = -LastSquare(other & ~f, first);
    if (v > best) best = v;
  }
  if (best != -kInfinity) return best;
  if (passed) return 2 * CountBits(mover) - 62;
  return -LastTwo(other, mover, -best, first, second, true);
}

// Three empty squares, tried in the order given.
int LastThree(uint64_t mover, uint64_t other, int alpha, int beta, int x1, int x2, int x3,
              bool passed) {
  BRAMBLE_COUNT_NODE();
  int best = -kInfinity;
  if (const uint64_t f = Flips(mover, other, x1)) {
    best = -LastTwo(other & ~f, mover | f | BitOf(x1), -alpha, x2, x3, false);
    if (best >= beta) return best;
  }
  if (const uint64_t f = Flips(mover, other, x2)) {
    const int v =
        -LastTwo(other & ~f, mover | f | BitOf(x2), -(best > alpha ? best : alpha), x1, x3, false);
    if (v > best) {
      if (v >= beta) return v;
      best = v;
    }
  }
  if (const uint64_t f = Flips(mover, other, x3)) {
    const int v =
        -LastTwo(other & ~f, mover | f | BitOf(x3), -(best > alpha ? best : alpha), x1, x2, false);
    if (v > best) best = v;
  }
  if (best != -kInfinity) return best;
  if (passed) return FinalBalance(mover, other);
  return -LastThree(other, mover, -beta, -alpha, x1, x2, x3, true);
}

// Four empty squares, tried in the order given; each reply keeps the order
// of the three left.
int LastFour(uint64_t mover, uint64_t other, int alpha, int beta, const int (&x)[4], bool passed) {
  BRAMBLE_COUNT_NODE();
  int best = -kInfinity;
  constexpr int kRest[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
  for (int i = 0; i < 4; ++i) {
    const uint64_t f = Flips(mover, other, x[i]);
    if (!f) continue;
    const int v =
        -LastThree(other & ~f, mover | f | BitOf(x[i]), -beta, -(best > alpha ? best : alpha),
                   x[kRest[i][0]], x[kRest[i][1]], x[kRest[i][2]], false);
    if (v > best) {
      if (v >= beta) return v;
      best = v;
    }
  }
  if (best != -kInfinity) return best;
  if (passed) return FinalBalance(mover, other);
  return -LastFour(other, mover, -beta, -alpha, x, true);
}

// Few empty squares: no table, no sorting.  `odd` is OddQuarters of the
// empty squares.
int SolveShallow(uint64_t mover, uint64_t other, int alpha, int beta, int empties, unsigned odd,
                 bool passed) {
  const uint64_t empty = ~(mover | other);
  if (empties == 4) {
    // Squares in odd quarters first, each group in square order.
    int x[4];
    int n = 0;
    const uint64_t first = empty & kQuarterMasks.squares[odd];
    for (uint64_t group : {first, empty & ~first}) {
      for (; group; group &= group - 1) x[n++] = std::countr_zero(group);
    }
    return LastFour(mover, other, alpha, beta, x, passed);
  }
  if (empties == 3) {
    const uint64_t first = empty & kQuarterMasks.squares[odd];
    int x[3];
    int n = 0;
    for (uint64_t group : {first, empty & ~first}) {
      for (; group; group &= group - 1) x[n++] = std::countr_zero(group);
    }
    return LastThree(mover, other, alpha, beta, x[0], x[1], x[2], passed);
  }
  if (empties == 2) {
    const int first = std::countr_zero(empty);
    return LastTwo(mover, other, beta, first, std::countr_zero(empty & (empty - 1)), passed);
  }
  if (empties == 1) return LastSquare(mover, std::countr_zero(empty));
  BRAMBLE_COUNT_NODE();
  if (empties == 0) return FinalBalance(mover, other);
  int best = -kInfinity;
  const uint64_t first = empty & kQuarterMasks.squares[odd];
  for (uint64_t group : {first, empty & ~first}) {
    for (; group; group &= group - 1) {
      const int square = std::countr_zero(group);
      const uint64_t flipped = Flips(mover, other, square);
      if (!flipped) continue;
      const int v = -SolveShallow(other & ~flipped, mover | flipped | BitOf(square), -beta,
                                  -(best > alpha ? best : alpha), empties - 1,
                                  odd ^ QuarterBit(square), false);
      if (v > best) {
        best = v;
        if (v >= beta) return v;
      }
    }
  }
  if (best != -kInfinity) return best;
  if (passed) return FinalBalance(mover, other);
  return -SolveShallow(other, mover, -beta, -alpha, empties, odd, true);
}

// A rough score for ordering: the mover's mobility minus the other side's
// (corners counting twice) after the mover's best move by that measure, or
// after its pass; `moves` are the mover's legal moves.
int MobilityLookAhead(uint64_t mover, uint64_t other, uint64_t moves) {
  if (!moves) return -MobilityBalance(other, mover);
  int best = -1000;
  for (uint64_t m = moves; m; m &= m - 1) {
    const int square = std::countr_zero(m);
    const uint64_t flipped = FlippedBy(mover, other, square);
    const int v = -MobilityBalance(other & ~flipped, mover | flipped | BitOf(square));
    if (v > best) best = v;
  }
  return best;
}

struct Child {
  uint64_t mover;  // the child's mover: the other side
  uint64_t other;
  uint64_t moves;  // the child's mover's legal moves
  int square;
  int order;
};

int SolveDeep(uint64_t mover, uint64_t other, int alpha, int beta, int empties, uint64_t moves,
              unsigned odd);

// The child's search, `odd` being the child's OddQuarters.
inline int SolveChild(const Child& c, int alpha, int beta, int empties, unsigned odd) {
  if (empties <= kShallowEmpties) {
    return -SolveShallow(c.mover, c.other, -beta, -alpha, empties, odd, false);
  }
  return -SolveDeep(c.mover, c.other, -beta, -alpha, empties, c.moves, odd);
}

// `moves` are the mover's legal moves, `odd` OddQuarters of the empty
// squares.
int SolveDeep(uint64_t mover, uint64_t other, int alpha, int beta, int empties, uint64_t moves,
              unsigned odd) {
  BRAMBLE_COUNT_NODE();
  if (!moves) {
    const uint64_t replies = LegalMoves(other, mover);
    if (!replies) return FinalBalance(mover, other);
    return -SolveDeep(other, mover, -beta, -alpha, empties, replies, odd);
  }

  // The other side's stable discs cap the mover's final balance.
  // Counted only where it can cut: were every disc of the other side
  // stable, the cap would reach alpha.
  if (alpha >= kStabilityAlpha && 64 - 2 * CountBits(other) <= alpha) {
    const int cap = 64 - 2 * CountBits(StableDiscs(other, mover | other));
    if (cap <= alpha) return cap;
  }

  int table_move = 64;
  // The slot serves the look-up and the store: its address is hashed once.
  TableEntry* const bucket = Bucket(mover, other);
  if (const TableEntry* e = FindIn(bucket, mover, other)) {
    if (e->lower >= beta) return e->lower;
    if (e->upper <= alpha) return e->upper;
    if (e->lower == e->upper) return e->lower;
    if (e->lower > alpha) alpha = e->lower;
    if (e->upper < beta) beta = e->upper;
    table_move = e->move;
  }

  Child children[kCandidateCapacity];  // a move needs an empty square
  int count = 0;
  for (uint64_t m = moves; m; m &= m - 1) {
    const int square = std::countr_zero(m);
    const uint64_t flipped = FlippedBy(mover, other, square);
    Child& c = children[count++];
    c.mover = other & ~flipped;
    c.other = mover | flipped | BitOf(square);
    c.square = square;
    // The child will look itself up first: start fetching its slot now.
    if (empties - 1 > kShallowEmpties) __builtin_prefetch(Bucket(c.mover, c.other));
    // A child's bound from the table may cut at once, before any ordering.
    if (empties >= kChildLookUpEmpties) {
      if (const TableEntry* e = Find(c.mover, c.other)) {
        if (-e->upper >= beta) return -e->upper;
      }
    }
  }
  const uint64_t odd_squares = ~(mover | other) & kQuarterMasks.squares[odd];
  // The children's replies, two children at a time.
  for (int i = 0; i + 1 < count; i += 2) {
    Child& a = children[i];
    Child& b = children[i + 1];
    const BothMoves replies = LegalMovesOfTwo(a.mover, a.other, b.mover, b.other);
    a.moves = replies.mover;
    b.moves = replies.other;
  }
  if (count & 1) {
    Child& c = children[count - 1];
    c.moves = LegalMoves(c.mover, c.other);
  }
  for (int i = 0; i < count; ++i) {
    Child& c = children[i];
    const int parity = (odd_squares & BitOf(c.square)) ? 4 : 0;
    // Fewest replies first (corners count twice), odd regions before even.
    const uint64_t open = ~(c.mover | c.other);
    c.order = -16 * CountWithCorners(c.moves) - CountBits(NeighbourSquares(c.other) & open) +
              parity + ((kCornerSquares & BitOf(c.square)) ? 2 : 0);
    if (empties >= kLookAheadOrderEmpties) {
      // Far from the end the replies alone mislead on some positions: the
      // look-ahead, scored for the side that replies, corrects them.
      c.order -= kLookAheadWeight * MobilityLookAhead(c.mover, c.other, c.moves);
    }
    if (c.square == table_move) c.order = 1 << 20;
    // Equal orders keep the order of the squares: every key differs.
    c.order = c.order * 64 + (63 - i);
  }

  int best = -kInfinity;
  int best_move = 64;
  for (int i = 0; i < count; ++i) {
    // The best of the moves left comes next: most nodes cut on their first
    // move, so sorting the whole list would be wasted.
    int next = i;
    for (int j = i + 1; j < count; ++j) {
      if (children[j].order > children[next].order) next = j;
    }
    if (next != i) std::swap(children[i], children[next]);
    const Child& c = children[i];
    const int floor = best > alpha ? best : alpha;
    const unsigned child_odd = odd ^ QuarterBit(c.square);
    int v;
    if (i == 0) {
      v = SolveChild(c, floor, beta, empties - 1, child_odd);
    } else {
      // A null window first; a full one only when the move is better.
      v = SolveChild(c, floor, floor + 1, empties - 1, child_odd);
      if (v > floor && v < beta) v = SolveChild(c, v - 1, beta, empties - 1, child_odd);
    }
    if (v > best) {
      best = v;
      best_move = c.square;
      if (v >= beta) break;
    }
  }
  Store(bucket, mover, other, empties, alpha, beta, best, best_move);
  return best;
}

}  // namespace

int SolveExactBalance(uint64_t mover, uint64_t other, int alpha, int beta) {
  const int empties = CountBits(~(mover | other));
  if (empties <= kShallowEmpties) {
    return SolveShallow(mover, other, alpha, beta, empties, OddQuarters(~(mover | other)), false);
  }
  return SolveDeep(mover, other, alpha, beta, empties, LegalMoves(mover, other),
                   OddQuarters(~(mover | other)));
}

int BrambleExactRoot(const BrambleBoard* root, const CandidateList* list, int32_t* move_x,
                     int32_t* move_y) {
  FreshTable();
  const BitPosition p = ToBitPosition(root);
  if (!LegalMoves(p.own, p.opponent)) return kNoMoveTaken;
  // The root's value is the largest balance of its moves; the answer is the
  // first entry of the list that reaches it, found with null windows.
  const int value = SolveExactBalance(p.own, p.opponent, -kInfinity, kInfinity);
  for (int n = 0; n < list->count; ++n) {
    const CandidateSquare s = list->entries[n];
    const int square = BitSquare(s.x, s.y);
    const uint64_t flipped = FlippedBy(p.own, p.opponent, square);
    if (!flipped) continue;
    if (-SolveExactBalance(p.opponent & ~flipped, p.own | flipped | BitOf(square), -value,
                           -value + 1) < value) {
      continue;
    }
    *move_x = s.x - 1;
    *move_y = s.y - 1;
    break;
  }
  return value;
}
