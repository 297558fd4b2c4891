#pragma once
#include <cstdint>

// What a search has learnt of positions: the endgame solver's bounds of the
// final disc difference for the side to move, and for both searches the move
// that scored best or cut the node off.  A position's value does not depend
// on the path to it, so a bound found once holds wherever the position comes
// again: transposed move orders and the root's re-searches after a null
// window.  The midgame search keeps moves only (its values depend on the
// depth left); they order its later visits, and the solver's visits after
// the two-ply pass that orders the solver's root.
struct SolvedBounds {
  int lower;      // the value is at least this
  int upper;      // and at most this
  uint64_t best;  // the move to try first (one bit), or 0
};

// 1 and the bounds when the position (`own` to move) is known, else 0.
int FindSolved(uint64_t own, uint64_t other, SolvedBounds* bounds);

// Records a fail-soft result `value` of a search of the window (alpha, beta)
// and its best move: an upper bound at or below alpha, a lower bound at or
// above beta, the value itself in between.  Tightens what is known already.
void StoreSolved(uint64_t own, uint64_t other, int alpha, int beta, int value, uint64_t best);

// The move to try first in the position, or 0.
uint64_t SuggestedMove(uint64_t own, uint64_t other);

// Records the move to try first, keeping any bounds of the position.
void SuggestMove(uint64_t own, uint64_t other, uint64_t move);

// Starts a search with nothing known.
void ForgetSolved();
