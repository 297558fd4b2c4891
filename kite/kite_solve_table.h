#pragma once
#include <cstdint>

// What the endgame solver has learnt of positions within one search: bounds
// of the final disc difference for the side to move and the move that scored
// best or cut the node off.  A position's value does not depend on the path
// to it, so a bound found once holds wherever the position comes again:
// transposed move orders and the root's re-searches after a null window.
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

// Starts a search with nothing known.
void ForgetSolved();
