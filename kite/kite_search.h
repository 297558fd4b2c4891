#pragma once
#include <cstdint>

#include "rvs/rvs_board.h"

// Kite's search: minimax over the full width with a one-sided cut-off bound
// (each node sees only its parent's best so far).  Move order is the order of
// the EmptyList: column-major at the root, and below it each child list is
// the parent's with the played square's slot taken by the parent's last entry.
// All scores are from the side of colour 1.

constexpr int kEndgameEmpties = 10;  // this many empties or fewer: solve exactly
constexpr int kBaseDepth = 1;        // midgame depth below the root move
constexpr int kDeepeningEmpties = kEndgameEmpties + 18;  // up to here: depth kBaseDepth + 2

constexpr int kMidgameWin = 9999;     // game over inside the midgame search
constexpr int kMidgameWorst = 10000;  // starting best of a midgame node and the root
constexpr int kEndgameWorst = 64;     // starting best of an endgame node

// Shift-JIS remarks.
extern const char kKiteSearchedRemark[];    // ポン!
extern const char kKiteLastSquareRemark[];  // The end!!

// Chooses the move for `side` on `board`.  Writes column and row (1..8) of the
// move; with no legal move column becomes -1 and row is left alone.  Writes
// the score (midgame: evaluation points; endgame: disc difference x 100),
// except with exactly one empty square, which is named without a search and
// leaves score alone.  Returns the remark.
const char* SearchRoot(const RvsBoard* board, int8_t side, int* column, int* row, int* score);

// Score of `board` with `colour` to move, searched `depth` plies further.
// `empties` lists the board's empty squares; it is reordered during the call
// and given back as it came.  `passed` is 1 when the previous ply was a pass.
int MidgameSearch(const RvsBoard* board, EmptyList* empties, int8_t colour, int bound, int depth,
                  int passed);

// Final disc difference of `board` under best play, or a value at least as
// good for the side to move as `bound` when it stops early.
int EndgameSolve(const RvsBoard* board, EmptyList* empties, int8_t colour, int bound, int passed);

#ifdef KITE_COUNT_NODES
// Benchmark builds only: calls of MidgameSearch and EndgameSolve so far.
extern uint64_t KiteSearchCalls;
#endif
