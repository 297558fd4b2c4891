#pragma once
// Bramble's exact solver: the final disc balance of a position under
// perfect play, found with a fast search (move ordering, a transposition
// table, null-window tests).  It answers exactly what BrambleExactSolve
// answers; that plain form stays as its test oracle.
#include <cstdint>

#include "bramble/bramble_board.h"

// The final disc balance (the mover's discs minus the other side's, squares
// left empty counting for nobody) when both sides play perfectly from the
// position where `mover` is to move, as a fail-soft alpha-beta search: a
// result at or below `alpha` is an upper bound of the balance, one at or
// above `beta` a lower bound, anything between is exact.
int SolveExactBalance(uint64_t mover, uint64_t other, int alpha, int beta);

// Exact mode at the root: tries the entries of the ordered root list in
// order and keeps the first whose final balance for Bramble is the largest,
// writing it (0-based) to the out-parameters as it is taken.  Returns that
// balance, or -30000 when no entry is a legal move (nothing is written).
int BrambleExactRoot(const BrambleBoard* root, const CandidateList* list, int32_t* move_x,
                     int32_t* move_y);
