#include "bramble/bramble_endgame.h"

#include <cstring>
#include <initializer_list>

#include "bramble/bramble_bitboard.h"
#include "bramble/bramble_search.h"

namespace {

// Beyond every final balance (-64..64).
constexpr int kInfinity = 65;
constexpr int kNoMoveTaken = -30000;

// Positions with this many empty squares or fewer are searched without the
// table and without sorting, squares in odd regions first.
constexpr int kShallowEmpties = 6;
// From this many empty squares on, a node first looks up its children in the
// table (enhanced transposition cut-off).
constexpr int kLookAheadEmpties = 10;

constexpr uint64_t kCorners = 0x8100000000000081ull;

// The four 4 x 4 quarters of the board.
constexpr uint64_t kQuarters[4] = {0x000000000F0F0F0Full, 0x00000000F0F0F0F0ull,
                                   0x0F0F0F0F00000000ull, 0xF0F0F0F000000000ull};

// The empty squares that lie in a quarter with an odd number of them: the
// last move in such a region tends to be the mover's, so they come first.
inline uint64_t OddRegions(uint64_t empty) {
  uint64_t odd = 0;
  for (uint64_t quarter : kQuarters) {
    if (CountBits(empty & quarter) & 1) odd |= quarter;
  }
  return empty & odd;
}

inline int FinalBalance(uint64_t mover, uint64_t other) {
  return CountBits(mover) - CountBits(other);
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
};

constexpr int kTableBits = 19;
TableEntry Table[1u << kTableBits];
uint8_t CurrentStamp = 0;

// Starts a new root call: entries of earlier calls stop counting.
void FreshTable() {
  if (++CurrentStamp == 0) {
    std::memset(Table, 0, sizeof Table);
    CurrentStamp = 1;
  }
}

inline TableEntry* Slot(uint64_t mover, uint64_t other) {
  uint64_t h = mover * 0x9E3779B97F4A7C15ull;
  h ^= (other * 0xC2B2AE3D27D4EB4Full) >> 7;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return &Table[h >> (64 - kTableBits)];
}

inline const TableEntry* Find(uint64_t mover, uint64_t other) {
  const TableEntry* e = Slot(mover, other);
  return e->stamp == CurrentStamp && e->mover == mover && e->other == other ? e : nullptr;
}

// Records what a search with the window (alpha, beta) found.
void Store(uint64_t mover, uint64_t other, int alpha, int beta, int best, int move) {
  TableEntry* e = Slot(mover, other);
  if (e->stamp != CurrentStamp || e->mover != mover || e->other != other) {
    *e = TableEntry{mover, other, -kInfinity, kInfinity, 64, CurrentStamp};
  }
  if (best > alpha && e->lower < best) e->lower = static_cast<int8_t>(best);
  if (best < beta && e->upper > best) e->upper = static_cast<int8_t>(best);
  if (best > alpha) e->move = static_cast<uint8_t>(move);
}

// The game's last empty square: the mover plays it if it can, else the
// other side, else it stays empty.
inline int LastSquare(uint64_t mover, uint64_t other, int square) {
  BRAMBLE_COUNT_NODE();
  const int balance = FinalBalance(mover, other);
  int flipped = CountBits(FlippedBy(mover, other, square));
  if (flipped) return balance + 2 * flipped + 1;
  flipped = CountBits(FlippedBy(other, mover, square));
  if (flipped) return balance - 2 * flipped - 1;
  return balance;
}

// Few empty squares: no table, no sorting.
int SolveShallow(uint64_t mover, uint64_t other, int alpha, int beta, int empties, bool passed) {
  const uint64_t empty = ~(mover | other);
  if (empties == 1) return LastSquare(mover, other, std::countr_zero(empty));
  BRAMBLE_COUNT_NODE();
  if (empties == 0) return FinalBalance(mover, other);
  int best = -kInfinity;
  const uint64_t odd = OddRegions(empty);
  for (uint64_t group : {odd, empty & ~odd}) {
    for (; group; group &= group - 1) {
      const int square = std::countr_zero(group);
      const uint64_t flipped = FlippedBy(mover, other, square);
      if (!flipped) continue;
      const int v = -SolveShallow(other & ~flipped, mover | flipped | BitOf(square), -beta,
                                  -(best > alpha ? best : alpha), empties - 1, false);
      if (v > best) {
        best = v;
        if (v >= beta) return v;
      }
    }
  }
  if (best != -kInfinity) return best;
  if (passed) return FinalBalance(mover, other);
  return -SolveShallow(other, mover, -beta, -alpha, empties, true);
}

struct Child {
  uint64_t mover;  // the child's mover: the other side
  uint64_t other;
  int square;
  int order;
};

int SolveDeep(uint64_t mover, uint64_t other, int alpha, int beta, int empties);

inline int SolveChild(const Child& c, int alpha, int beta, int empties) {
  return empties <= kShallowEmpties ? -SolveShallow(c.mover, c.other, -beta, -alpha, empties, false)
                                    : -SolveDeep(c.mover, c.other, -beta, -alpha, empties);
}

int SolveDeep(uint64_t mover, uint64_t other, int alpha, int beta, int empties) {
  BRAMBLE_COUNT_NODE();
  const uint64_t moves = LegalMoves(mover, other);
  if (!moves) {
    if (!LegalMoves(other, mover)) return FinalBalance(mover, other);
    return -SolveDeep(other, mover, -beta, -alpha, empties);
  }

  int table_move = 64;
  if (const TableEntry* e = Find(mover, other)) {
    if (e->lower >= beta) return e->lower;
    if (e->upper <= alpha) return e->upper;
    if (e->lower == e->upper) return e->lower;
    if (e->lower > alpha) alpha = e->lower;
    if (e->upper < beta) beta = e->upper;
    table_move = e->move;
  }

  Child children[32];
  int count = 0;
  const uint64_t odd = OddRegions(~(mover | other));
  for (uint64_t m = moves; m; m &= m - 1) {
    const int square = std::countr_zero(m);
    const uint64_t flipped = FlippedBy(mover, other, square);
    Child& c = children[count++];
    c.mover = other & ~flipped;
    c.other = mover | flipped | BitOf(square);
    c.square = square;
    if (empties >= kLookAheadEmpties) {
      if (const TableEntry* e = Find(c.mover, c.other)) {
        if (-e->upper >= beta) return -e->upper;
      }
    }
    // Fewest replies first (corners count twice), odd regions before even.
    const uint64_t replies = LegalMoves(c.mover, c.other);
    c.order = -16 * (CountBits(replies) + CountBits(replies & kCorners)) +
              ((odd & BitOf(square)) ? 4 : 0) + ((kCorners & BitOf(square)) ? 2 : 0);
    if (square == table_move) c.order = 1 << 20;
  }
  // Insertion sort, best order first.
  for (int i = 1; i < count; ++i) {
    const Child c = children[i];
    int j = i;
    for (; j > 0 && children[j - 1].order < c.order; --j) children[j] = children[j - 1];
    children[j] = c;
  }

  int best = -kInfinity;
  int best_move = 64;
  for (int i = 0; i < count; ++i) {
    const Child& c = children[i];
    const int floor = best > alpha ? best : alpha;
    int v;
    if (i == 0) {
      v = SolveChild(c, floor, beta, empties - 1);
    } else {
      // A null window first; a full one only when the move is better.
      v = SolveChild(c, floor, floor + 1, empties - 1);
      if (v > floor && v < beta) v = SolveChild(c, v - 1, beta, empties - 1);
    }
    if (v > best) {
      best = v;
      best_move = c.square;
      if (v >= beta) break;
    }
  }
  Store(mover, other, alpha, beta, best, best_move);
  return best;
}

}  // namespace

int SolveExactBalance(uint64_t mover, uint64_t other, int alpha, int beta) {
  const int empties = CountBits(~(mover | other));
  return empties <= kShallowEmpties ? SolveShallow(mover, other, alpha, beta, empties, false)
                                    : SolveDeep(mover, other, alpha, beta, empties);
}

int BrambleExactRoot(const BrambleBoard* root, const CandidateList* list, int32_t* move_x,
                     int32_t* move_y) {
  FreshTable();
  const BitPosition p = ToBitPosition(root);
  int best = kNoMoveTaken;
  for (int n = 0; n < list->count; ++n) {
    const CandidateSquare s = list->entries[n];
    const int square = BitSquare(s.x, s.y);
    const uint64_t flipped = FlippedBy(p.own, p.opponent, square);
    if (!flipped) continue;
    const uint64_t child_mover = p.opponent & ~flipped;
    const uint64_t child_other = p.own | flipped | BitOf(square);
    int v;
    if (best == kNoMoveTaken) {
      v = -SolveExactBalance(child_mover, child_other, -kInfinity, kInfinity);
    } else {
      // Only a strictly larger balance replaces the move held, so a null
      // window around `best` decides, and only a better move is solved.
      v = -SolveExactBalance(child_mover, child_other, -best - 1, -best);
      if (v <= best) continue;
      v = -SolveExactBalance(child_mover, child_other, -kInfinity, -(v - 1));
    }
    *move_x = s.x - 1;
    *move_y = s.y - 1;
    best = v;
  }
  return best;
}
