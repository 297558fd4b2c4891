#pragma once
#include <cstdint>

#include "kite/kite_search_rules.h"
#include "rvs/rvs_board.h"

// The plain searches that define Kite's answers.  Move order is the order of
// the EmptyList: column-major at the root, and below it each child list is
// the parent's with the played square's slot taken by the parent's last entry.
// Each node sees only its parent's best so far as its bound.

// SearchRoot's answer by the plain searches (same contract as SearchRoot).
const char* ReferenceSearchRoot(const RvsBoard* board, int8_t side, int* column, int* row,
                                int* score);

// Score of `board` with `colour` to move, searched `depth` plies further.
// `empties` lists the board's empty squares; it is reordered during the call
// and given back as it came.  `passed` is 1 when the previous ply was a pass.
int MidgameSearch(const RvsBoard* board, EmptyList* empties, int8_t colour, int bound, int depth,
                  int passed);

// Final disc difference of `board` under best play, or a value at least as
// good for the side to move as `bound` when it stops early.
int EndgameSolve(const RvsBoard* board, EmptyList* empties, int8_t colour, int bound, int passed);
