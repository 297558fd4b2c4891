#include "ember/ember_exact_search.h"

#include <bit>

#include "ember/ember_colours.h"
#include "ember/ember_instrumentation.h"
#include "ember/ember_masks.h"
#include "ember/ember_successors.h"

namespace {

// Positions with at most this many empty squares are searched from the
// masks alone; above it every position builds its successor list.
constexpr int kListlessEmpties = 6;

// The quadrants of the board (a1-d4, a5-d8, e1-h4, e5-h8) with an odd
// number of `empty` squares.  Folding the bytes of each half of the board
// onto its lowest leaves each quadrant's parity in the parity of a nibble.
inline uint64_t OddQuadrants(uint64_t empty) {
  uint64_t fold = empty ^ (empty >> 16);
  fold ^= fold >> 8;
  fold ^= fold >> 2;
  fold ^= fold >> 1;
  // Bit 0, 4, 32 and 36: the parities of a1-d4, a5-d8, e1-h4 and e5-h8.
  return ((fold >> 0) & 1) * 0x000000000F0F0F0Full | ((fold >> 4) & 1) * 0x00000000F0F0F0F0ull |
         ((fold >> 32) & 1) * 0x0F0F0F0F00000000ull | ((fold >> 36) & 1) * 0xF0F0F0F000000000ull;
}

int Final(uint64_t mover, uint64_t waiter, bool maximising) {
  const uint64_t own = maximising ? mover : waiter;
  const uint64_t opp = maximising ? waiter : mover;
  return EmberFinalScore(CountBits(own), CountBits(opp));
}

// Takes a move's value into the node's `best` and narrows the window (the
// values of a maximising node raise alpha, those of a minimising one lower
// beta); true when the remaining moves cannot change the node's value.
inline bool Take(int value, bool maximising, int& best, int& alpha, int& beta) {
  if (maximising) {
    if (value > best) best = value;
    if (best > alpha) alpha = best;
  } else {
    if (value < best) best = value;
    if (best < beta) beta = best;
  }
  return alpha >= beta;
}

// The one empty square `cell`: the mover takes it if that turns a disc, else
// the waiter if it can, else the game ends with it empty.
int SolveLastSquare(uint64_t mover, uint64_t waiter, bool maximising, int cell) {
  const uint64_t bit = 1ull << cell;
  const uint64_t own = maximising ? mover : waiter;
  // The own discs at the end: the board is full unless neither can play.
  uint64_t flips = FlipMask(mover, waiter, cell);
  if (flips) {
    const int own_discs = CountBits(maximising ? own | flips | bit : own & ~flips);
    return EmberFinalScore(own_discs, 64 - own_discs);
  }
  if ((flips = FlipMask(waiter, mover, cell)) != 0) {
    const int own_discs = CountBits(maximising ? own & ~flips : own | flips | bit);
    return EmberFinalScore(own_discs, 64 - own_discs);
  }
  const int own_discs = CountBits(own);
  return EmberFinalScore(own_discs, 63 - own_discs);
}

// The order in which to try the moves on the `legal` squares, the position
// after the i-th of them (in increasing cell index) being next_mover[i] (the
// opponent, to move) and next_waiter[i]: fastest first, the fewest replies
// for the opponent, and among equals a move into a quadrant with an odd
// number of `empty` squares (the last move of a region is usually worth
// having).
void OrderFastestFirst(uint64_t legal, uint64_t empty, const uint64_t* next_mover,
                       const uint64_t* next_waiter, int* order) {
  const uint64_t odd = OddQuadrants(empty);
  int keys[kEmberCells];
  int count = 0;
  for (uint64_t rest = legal; rest; rest &= rest - 1, ++count) {
    const uint64_t bit = rest & (~rest + 1);
    const int replies =
        CountBits(LegalSquareMask(next_mover[count], next_waiter[count], empty & ~bit, false));
    const int key = 2 * replies + ((odd & bit) == 0 ? 1 : 0);
    // Insertion sort, stable.
    int at = count;
    while (at > 0 && keys[at - 1] > key) {
      keys[at] = keys[at - 1];
      order[at] = order[at - 1];
      --at;
    }
    keys[at] = key;
    order[at] = count;
  }
}

// Positions with at most this many empty squares find their moves by the
// flips of each empty square, which a tried move needs anyway, rather than
// by the flood for every legal square.
constexpr int kFlipTestEmpties = 5;

// The value of the position within (alpha, beta), fail-soft, for at most
// kFlipTestEmpties `empty` squares (two or more); `passed` when the other
// colour has just passed.
int SolveByFlips(uint64_t mover, uint64_t waiter, bool maximising, int alpha, int beta,
                 uint64_t empty, bool passed) {
  int best = maximising ? -kEmberUnreachedScore : kEmberUnreachedScore;
  bool moved = false;
  for (uint64_t rest = empty; rest; rest &= rest - 1) {
    const int cell = std::countr_zero(rest);
    if ((kEmberNeighbours.of[cell] & waiter) == 0) continue;
    const uint64_t flips = FlipMask(mover, waiter, cell);
    if (flips == 0) continue;
    moved = true;
    const uint64_t bit = 1ull << cell;
    const uint64_t left = empty & ~bit;
    const int value = (left & (left - 1)) == 0
                          ? SolveLastSquare(waiter & ~flips, mover | flips | bit, !maximising,
                                            std::countr_zero(left))
                          : SolveByFlips(waiter & ~flips, mover | flips | bit, !maximising, alpha,
                                         beta, left, false);
    if (Take(value, maximising, best, alpha, beta)) return best;
  }
  if (moved) return best;
  if (passed) return Final(mover, waiter, maximising);
  return SolveByFlips(waiter, mover, !maximising, alpha, beta, empty, true);
}

// The value of the position within (alpha, beta), fail-soft: exact when it
// lies strictly inside, else a bound on the side where it fell.  The moves
// are tried fastest first.
int SolveFromMasks(uint64_t mover, uint64_t waiter, bool maximising, int alpha, int beta) {
  const uint64_t empty = ~(mover | waiter);
  if ((empty & (empty - 1)) == 0) {
    if (empty == 0) return Final(mover, waiter, maximising);
    return SolveLastSquare(mover, waiter, maximising, std::countr_zero(empty));
  }
  if (CountBits(empty) <= kFlipTestEmpties) {
    return SolveByFlips(mover, waiter, maximising, alpha, beta, empty, false);
  }
  const uint64_t legal = LegalSquareMask(mover, waiter, empty, false);
  if (legal == 0) {
    if (LegalSquareMask(waiter, mover, empty, false) == 0) return Final(mover, waiter, maximising);
    return SolveFromMasks(waiter, mover, !maximising, alpha, beta);
  }
  uint64_t next_mover[kEmberCells];
  uint64_t next_waiter[kEmberCells];
  int count = 0;
  for (uint64_t rest = legal; rest; rest &= rest - 1, ++count) {
    const int cell = std::countr_zero(rest);
    const uint64_t flips = FlipMask(mover, waiter, cell);
    next_mover[count] = waiter & ~flips;
    next_waiter[count] = mover | flips | (1ull << cell);
  }
  int order[kEmberCells];
  OrderFastestFirst(legal, empty, next_mover, next_waiter, order);
  int best = maximising ? -kEmberUnreachedScore : kEmberUnreachedScore;
  for (int k = 0; k < count; ++k) {
    const int i = order[k];
    const int value = SolveFromMasks(next_mover[i], next_waiter[i], !maximising, alpha, beta);
    if (Take(value, maximising, best, alpha, beta)) return best;
  }
  return best;
}

// SolveFromMasks above kListlessEmpties empty squares, with a successor list
// per position, its moves tried fastest first.  After a failed allocation the value means nothing
// (EmberSearchFailed is set).
int Solve(uint64_t mover, uint64_t waiter, uint8_t colour, uint8_t other, int alpha, int beta,
          int empties) {
  const bool maximising = colour == EmberOwnColour;
  if (empties <= kListlessEmpties) return SolveFromMasks(mover, waiter, maximising, alpha, beta);
  const uint64_t empty = ~(mover | waiter);
  const uint64_t legal = LegalSquareMask(mover, waiter, empty, false);
  if (legal == 0) {
    if (LegalSquareMask(waiter, mover, empty, false) == 0) return Final(mover, waiter, maximising);
    return Solve(waiter, mover, other, colour, alpha, beta, empties);
  }
  uint64_t child_mover[kEmberCells];
  uint64_t child_waiter[kEmberCells];
  SuccessorNode* list;
  const int count = BuildSuccessorsFromMasks(mover, waiter, colour, other, legal, &list,
                                             child_mover, child_waiter);
  if (count < 0) {
    EmberSearchFailed = 1;
    return 0;
  }
  int order[kEmberCells];
  OrderFastestFirst(legal, empty, child_mover, child_waiter, order);
  int best = maximising ? -kEmberUnreachedScore : kEmberUnreachedScore;
  for (int k = 0; k < count; ++k) {
    const int i = order[k];
    const int value =
        Solve(child_mover[i], child_waiter[i], other, colour, alpha, beta, empties - 1);
    if (EmberSearchFailed || Take(value, maximising, best, alpha, beta)) break;
  }
  FreeSuccessors(list);
  return best;
}

}  // namespace

EmberMove ExactSearch(uint64_t mover, uint64_t waiter, uint8_t colour, uint8_t other, int* score) {
  EmberMove move = {-1, -1};
  const bool maximising = colour == EmberOwnColour;
  *score = maximising ? -kEmberUnreachedScore : kEmberUnreachedScore;

  const uint64_t empty = ~(mover | waiter);
  const int empties = CountBits(empty);
  const uint64_t legal = LegalSquareMask(mover, waiter, empty, false);
  if (legal == 0) {
    if (LegalSquareMask(waiter, mover, empty, false) == 0) {
      *score = Final(mover, waiter, maximising);
    } else {
      *score =
          Solve(waiter, mover, other, colour, -kEmberUnreachedScore, kEmberUnreachedScore, empties);
    }
    return move;
  }

  uint64_t child_mover[kEmberCells];
  uint64_t child_waiter[kEmberCells];
  SuccessorNode* list;
  const int count = BuildSuccessorsFromMasks(mover, waiter, colour, other, legal, &list,
                                             child_mover, child_waiter);
  if (count < 0) {
    EmberSearchFailed = 1;
    return move;
  }
  // The root in list order, from the largest cell index down: a later move
  // with a value equal to the best so far replaces it, so each move is
  // searched with a window that decides exactly that (its value is exact
  // whenever it reaches the best).
  int index = count;
#if defined(EMBER_NODE_COUNTERS)
  EmberCounters.root_moves_begun = 0;
#endif
  for (const SuccessorNode* node = list; node; node = node->next) {
    --index;
#if defined(EMBER_NODE_COUNTERS)
    EmberCounters.built_before_root_move[EmberCounters.root_moves_begun++] = EmberCounters.built;
#endif
    const int alpha = maximising ? *score - 1 : -kEmberUnreachedScore;
    const int beta = maximising ? kEmberUnreachedScore : *score + 1;
    const int value =
        Solve(child_mover[index], child_waiter[index], other, colour, alpha, beta, empties - 1);
    if (EmberSearchFailed) break;
    if (maximising ? value >= *score : value <= *score) {
      *score = value;
      move = {node->x, node->y};
    }
  }
  FreeSuccessors(list);
  return move;
}
