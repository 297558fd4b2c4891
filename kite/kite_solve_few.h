#pragma once
#include <cstdint>

// The endgame solver's last plies, with few empty squares: no move lists, no
// table, each empty square tried in turn, those of quadrants with an odd
// number of empty squares first (the last move in a region tends to be the
// mover's).  From four empty squares down the squares are passed down in
// that order, and each count of squares has a routine of its own.

// Up to this many empty squares the solver calls SolveFewEmpties; from one
// more it makes move lists and keeps a table of bounds (kite_solve_table.h),
// which pay for themselves there.
constexpr int kFewEmpties = 5;

// The final disc difference for `own` to move, fail-soft in (alpha, beta): a
// result at or below alpha is an upper bound of it, one at or above beta a
// lower bound, one in between the value itself.  `empties` is the number of
// empty squares, at most kFewEmpties.
int SolveFewEmpties(uint64_t own, uint64_t other, int alpha, int beta, int empties);
